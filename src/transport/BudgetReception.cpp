#include "transport/BudgetReception.h"

#include <algorithm>

bool OrdreAdmisAvantLogin(quint32 aOrdreID)
{
    switch (aOrdreID) {
    case 0: // keep-alive
    case CM_DEMANDER_HOST:
    case CM_ENVOYER_HOST:
    case CM_DEMANDER_IDENTIFICATION:
    case CM_DEMANDER_AUTHENTIFICATION:
    case CM_DEMANDER_LOGIN:
    case CM_ANNULER_LOGIN:
    case CM_DECONNEXION:
    case CM_ENVOYER_OrdreReseau:
    case CM_ENVOYER_MESSAGE:
    case CM_DEMANDER_MODE_EXCLUSIF:
    case CM_QUITTER_MODE_EXCLUSIF:
        return true;
    default:
        return false;
    }
}

quint32 LongueurCorpsMax(quint32 aTailleMessageMax)
{
    if (aTailleMessageMax >= TAILLE_MAX_ORDRE)
        return TAILLE_MAX_ORDRE;
    // Header and parameter, then what the sender may add after it; deflate grows
    // incompressible bytes by a few bytes per 16 KiB block, the cipher envelope by 56 bytes:
    // an eighth and 1 KiB more cover both.
    const quint64 message = 2 * quint64(aTailleMessageMax) + 15;
    return quint32(std::min<quint64>(message + message / 8 + 1024, TAILLE_MAX_ORDRE));
}
