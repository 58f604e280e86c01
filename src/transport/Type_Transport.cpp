/*
 * Serialises two small records field by field and converts dates to and from TDateTime numbers.
 */
#include "transport/Type_Transport.h"

#include <cmath>

TypeInfosEchange TypeInfosEchange::Lire(TLecteurOctets &aLecteur)
{
    TypeInfosEchange infos;
    infos.IdentConnexion = aLecteur.LireI32();
    infos.Genre = aLecteur.Lire8();
    return infos;
}

void TypeInfosEchange::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.EcrireI32(IdentConnexion);
    aEcrivain.Ecrire8(Genre);
}

TypeParametreDeconnexion TypeParametreDeconnexion::Lire(TLecteurOctets &aLecteur)
{
    TypeParametreDeconnexion p;
    p.Cause = aLecteur.Lire8();
    aLecteur.Sauter(7);
    p.Param = aLecteur.LireDouble();
    return p;
}

void TypeParametreDeconnexion::Ecrire(TEcrivainOctets &aEcrivain) const
{
    aEcrivain.Ecrire8(Cause);
    aEcrivain.EcrireZeros(7);
    aEcrivain.EcrireDouble(Param);
}

namespace
{
const qint64 kJourZero = QDate(1899, 12, 30).toJulianDay();
constexpr double kMsParJour = 86400000.0;
} // namespace

double VersTDateTime(const QDateTime &aDateHeure)
{
    const QDateTime local = aDateHeure.toLocalTime();
    // 29 December 1899 at 06:00 gives jours = -1 and fraction = 0.25, hence -1.25; DepuisTDateTime
    // truncates that to -1 and adds the 0.25 as six hours.
    const double jours = double(local.date().toJulianDay() - kJourZero);
    const double fraction = local.time().msecsSinceStartOfDay() / kMsParJour;
    // Before the day zero the integer part counts back and the fraction still adds time.
    return jours >= 0 ? jours + fraction : jours - fraction;
}

QDateTime DepuisTDateTime(double aTDateTime)
{
    const double jours = std::trunc(aTDateTime);
    // The absolute value is taken because the fraction adds time on both sides of day zero.
    // Rounding absorbs floating-point error and can reach 86400000, which a QTime could not hold
    // but addMSecs carries over.
    const qint64 ms = std::llround(std::fabs(aTDateTime - jours) * kMsParJour);
    QDate date = QDate::fromJulianDay(kJourZero + qint64(jours));
    const QDateTime debut(date, QTime(0, 0));
    return debut.addMSecs(ms);
}
