/*
 * Turns the cause byte of a disconnection into the name of its enumerator, for readable logs.
 */
#include "CausesDeconnexion.h"

#include "transport/Type_Transport.h"

QString NomCauseDeconnexion(quint8 aCause)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point to
    // a new cause without a name.
    switch (TypeModeDeconnexionApplicatif(aCause)) {
    case MDA_Aucun:
        return QStringLiteral("MDA_Aucun");
    case MDA_Silencieux:
        return QStringLiteral("MDA_Silencieux");
    case MDA_DeconnexionParAdministrateur:
        return QStringLiteral("MDA_DeconnexionParAdministrateur");
    case MDA_ArretFonctionServeur:
        return QStringLiteral("MDA_ArretFonctionServeur");
    case MDA_VersionsIncompatibles:
        return QStringLiteral("MDA_VersionsIncompatibles");
    case MDA_AdresseIpInterdite:
        return QStringLiteral("MDA_AdresseIpInterdite");
    case MDA_AdresseIpInterditeACeTypeDeClient:
        return QStringLiteral("MDA_AdresseIpInterditeACeTypeDeClient");
    case MDA_AdresseIpBlacklistee:
        return QStringLiteral("MDA_AdresseIpBlacklistee");
    case MDA_DeconnexionParAdministrateurAvantRedemarrage:
        return QStringLiteral("MDA_DeconnexionParAdministrateurAvantRedemarrage");
    }
    // Reached when no case matches; the plain number keeps the value visible in the log.
    return QString::number(aCause);
}
