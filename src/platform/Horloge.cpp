#include "platform/Horloge.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform
{

namespace
{
const qint64 kJourZero = QDate(1899, 12, 30).toJulianDay();
constexpr double kMsParJour = 86400000.0;

std::optional<TDateTime> &HeureFixee()
{
    static std::optional<TDateTime> heure;
    return heure;
}
} // namespace

TDateTime Maintenant()
{
    const auto &fixee = HeureFixee();
    return fixee ? *fixee : VersTDateTime(QDateTime::currentDateTime());
}

QDateTime MaintenantQt()
{
    const auto &fixee = HeureFixee();
    return fixee ? VersQDateTime(*fixee) : QDateTime::currentDateTime();
}

void FixerHorloge(TDateTime aMaintenant)
{
    HeureFixee() = aMaintenant;
}

void AvancerHorloge(TDateTime aDuree)
{
    HeureFixee() = Maintenant() + aDuree;
}

void LibererHorloge()
{
    HeureFixee().reset();
}

bool HorlogeFixee()
{
    return HeureFixee().has_value();
}

TDateTime VersTDateTime(const QDateTime &aDateHeure)
{
    const QDateTime local = aDateHeure.toLocalTime();
    const double jours = double(local.date().toJulianDay() - kJourZero);
    const double fraction = local.time().msecsSinceStartOfDay() / kMsParJour;
    return jours >= 0 ? jours + fraction : jours - fraction;
}

QDateTime VersQDateTime(TDateTime aDateHeure)
{
    double jours = std::trunc(aDateHeure);
    qint64 ms = std::llround(std::fabs(aDateHeure - jours) * kMsParJour);
    if (ms >= qint64(kMsParJour)) { // rounding reached the next day
        ms = 0;
        jours += aDateHeure >= 0 ? 1 : -1;
    }
    const QDate date = QDate::fromJulianDay(kJourZero + qint64(jours));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TDateTime EncoderDateHeure(int aAnnee, int aMois, int aJour, int aHeure, int aMinute, int aSeconde,
                           int aMilliseconde)
{
    return VersTDateTime(
        QDateTime(QDate(aAnnee, aMois, aJour), QTime(aHeure, aMinute, aSeconde, aMilliseconde)));
}

qint64 SecondesEntre(TDateTime aA, TDateTime aB)
{
    return std::llround(std::fabs(aA - aB) * kMsParJour) / 1000;
}

QString FormatDate(TDateTime aDateHeure)
{
    return VersQDateTime(aDateHeure).toString(QStringLiteral("dd/MM/yyyy"));
}

QString FormatHeure(TDateTime aDateHeure)
{
    return VersQDateTime(aDateHeure).toString(QStringLiteral("hh:mm:ss"));
}

QString FormatDateHeure(TDateTime aDateHeure)
{
    return VersQDateTime(aDateHeure).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace platform
