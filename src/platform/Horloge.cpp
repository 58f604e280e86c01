#include "platform/Horloge.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace platform
{

namespace
{
// Julian day of 1899-12-30, day 0 of TDateTime; a constant so that globals built from dates
// in other files never see it unset.
constexpr qint64 kJourZero = 2415019;
constexpr double kMsParJour = 86400000.0;
constexpr qint64 kJoursJusquA1970 = 25569; // 1899-12-30 to 1970-01-01

std::optional<TDateTime> &HeureFixee()
{
    static std::optional<TDateTime> heure;
    return heure;
}
} // namespace

// Read straight from the system: QDateTime's local-time conversion costs microseconds, and
// the black-listing reads the time on every connection check.
TDateTime Maintenant()
{
    const auto &fixee = HeureFixee();
    if (fixee)
        return *fixee;
    timespec instant{};
    clock_gettime(CLOCK_REALTIME, &instant);
    // The local offset is asked of the C library once per second of the clock only: the
    // conversion takes a lock and costs more than the rest, and the transport reads the time
    // for every frame. Within one second the answer does not change (the program never
    // resets its time zone while it runs).
    thread_local time_t secondeConnue = -1;
    thread_local long decalageConnu = 0;
    if (instant.tv_sec != secondeConnue) {
        tm local{};
        localtime_r(&instant.tv_sec, &local);
        decalageConnu = local.tm_gmtoff;
        secondeConnue = instant.tv_sec;
    }
    const qint64 secondesLocales = qint64(instant.tv_sec) + decalageConnu;
    const qint64 millisecondes = secondesLocales * 1000 + instant.tv_nsec / 1000000;
    // Whole days and the time of day, split so that times before 1970 keep a positive time.
    const qint64 jours = millisecondes >= 0 ? millisecondes / qint64(kMsParJour)
                                            : -((-millisecondes - 1) / qint64(kMsParJour)) - 1;
    const qint64 reste = millisecondes - jours * qint64(kMsParJour);
    return double(jours + kJoursJusquA1970) + reste / kMsParJour;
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
