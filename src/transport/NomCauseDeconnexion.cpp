/*
 * Maps a disconnection cause to a fixed English phrase through one switch, falling back to the
 * cause's number for a value with no phrase.
 */
#include "transport/NomCauseDeconnexion.h"

QString NomCauseDeconnexion(TypeModeDeconnexionApplicatif aCause)
{
    // No default label, so a compiler that checks enum switches can warn when a new cause has no
    // case.
    switch (aCause) {
    case MDA_Aucun:
        return QStringLiteral("connection closed");
    case MDA_Silencieux:
        return QStringLiteral("closed silently");
    case MDA_DeconnexionParAdministrateur:
        return QStringLiteral("disconnected by the administrator");
    case MDA_ArretFonctionServeur:
        return QStringLiteral("server function stopped");
    case MDA_VersionsIncompatibles:
        return QStringLiteral("incompatible versions");
    case MDA_AdresseIpInterdite:
        return QStringLiteral("address forbidden");
    case MDA_AdresseIpInterditeACeTypeDeClient:
        return QStringLiteral("address forbidden to this kind of client");
    case MDA_AdresseIpBlacklistee:
        return QStringLiteral("address suspended");
    case MDA_DeconnexionParAdministrateurAvantRedemarrage:
        return QStringLiteral("disconnected by the administrator before a restart");
    }
    // Reached only when no case matched, as each one returns; an unlisted value 42 gives "cause
    // 42".
    return QStringLiteral("cause %1").arg(int(aCause));
}
