/*
 * Looks up what is known about an order number and hands out the wording of transport messages.
 * Names and size bounds sit in one constant table, which DefinitionOrdre searches by halving and
 * whose rows it returns by address. TexteTransport maps an enumerator to a French format string
 * and fills in nothing itself: the arguments are for the caller to supply. Neither function
 * changes any state, so they need no set-up and can be called in any order.
 */
#include "transport/Const_Transport.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace
{

// Short alias that keeps the table rows readable: 0x0C800000 is 209,715,200, or 200 times
// 1,048,576. Rows using it have a minimum size but no upper limit tighter than the general
// ceiling.
constexpr quint32 cap = TAILLE_MAX_ORDRE;

// Sorted by number.
constexpr std::array<TypeDefinitionOrdre, 30> kOrdres = {{
    {CM_DEMANDER_PRESENCE, "CM_DEMANDER_PRESENCE", 12, 12},
    {CM_SIGNALER_PRESENCE, "CM_SIGNALER_PRESENCE", 0, 0},
    {CM_DEMANDER_HOST, "CM_DEMANDER_HOST", 0, 0},
    {CM_ENVOYER_HOST, "CM_ENVOYER_HOST", 33, 10240},
    {CM_ENVOYER_MESSAGE, "CM_ENVOYER_MESSAGE", 424, 424},
    {CM_DEMANDER_LOGIN, "CM_DEMANDER_LOGIN", 8, 8},
    {CM_ANNULER_LOGIN, "CM_ANNULER_LOGIN", 0, 0},
    {CM_REPONDRE_LOGIN, "CM_REPONDRE_LOGIN", 2, 2},
    {CM_DEMANDER_IDENTIFICATION, "CM_DEMANDER_IDENTIFICATION", 1, 501},
    {CM_REPONDRE_IDENTIFICATION, "CM_REPONDRE_IDENTIFICATION", 82, 582},
    {CM_DEMANDER_AUTHENTIFICATION, "CM_DEMANDER_AUTHENTIFICATION", 0, 800},
    {CM_REPONDRE_AUTHENTIFICATION, "CM_REPONDRE_AUTHENTIFICATION", 174, 674},
    {CM_DEMANDER_MODE_EXCLUSIF, "CM_DEMANDER_MODE_EXCLUSIF", 1, 1},
    {CM_REPONDRE_DEM_MODE_EXCLUSIF, "CM_REPONDRE_DEM_MODE_EXCLUSIF", 1, 1},
    {CM_QUITTER_MODE_EXCLUSIF, "CM_QUITTER_MODE_EXCLUSIF", 2, 2},
    {CM_REPONDRE_LIB_MODE_EXCLUSIF, "CM_REPONDRE_LIB_MODE_EXCLUSIF", 1, 1},
    {CM_MODE_EXCLUSIF_MODIFIE, "CM_MODE_EXCLUSIF_MODIFIE", 8, 8},
    {CM_VERROU_MODE_EXCLUSIF_MODIFIE, "CM_VERROU_MODE_EXCLUSIF_MODIFIE", 2, 2},
    {CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau", 277, cap},
    {CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau", 262, cap},
    {CM_DEBUT_REQUETE, "CM_DEBUT_REQUETE", 0, 0},
    {CM_FIN_REQUETE, "CM_FIN_REQUETE", 0, 0},
    {CM_REPONDRE_ORDRE_UTIL, "CM_REPONDRE_ORDRE_UTIL", 5, 5},
    {CM_DECONNEXION, "CM_DECONNEXION", 16, 16},
    {CM_RECONNEXION, "CM_RECONNEXION", 0, 0},
    {CM_ENVOYER_TRAITEMENT_LONG, "CM_ENVOYER_TRAITEMENT_LONG", 403, 403},
    {CM_REPONDRE_TRAITEMENT_LONG, "CM_REPONDRE_TRAITEMENT_LONG", 1, 1},
    {CM_TRAITEMENT_LONG_MODIFIE, "CM_TRAITEMENT_LONG_MODIFIE", 403, 403},
    {CM_DEMANDER_IDENT_CONNEXION, "CM_DEMANDER_IDENT_CONNEXION", 4, 20},
    {CM_ENVOYER_IDENT_CONNEXION, "CM_ENVOYER_IDENT_CONNEXION", 8, 8},
}};

} // namespace

// Binary search over kOrdres. The pointer returned refers to constant static storage, so it stays
// valid for the whole run and must not be freed.
const TypeDefinitionOrdre *DefinitionOrdre(quint32 aOrdreID)
{
    // lower_bound gives the first row whose number is not below aOrdreID, which is right only
    // while the rows stay in ascending order. A row added out of place could be missed, or hide
    // others, without any error.
    const auto it =
        std::lower_bound(kOrdres.begin(), kOrdres.end(), aOrdreID,
                         [](const TypeDefinitionOrdre &d, quint32 id) { return d.OrdreID < id; });
    // The row found may belong to a larger number, hence the equality test: 4 stops on
    // CM_ENVOYER_HOST (6) and gives nullptr. A number above the last row, 0x00110002, stops on
    // end(), which must be tested before it is dereferenced.
    return (it != kOrdres.end() && it->OrdreID == aOrdreID) ? &*it : nullptr;
}

QString TexteTransport(RessourceTransport aRessource)
{
    // There is no default case, so a compiler that checks enumerations can report an enumerator
    // added without its text.
    switch (aRessource) {
    // Placeholders with an index pick their argument by position. Here argument 1 is glued into
    // the type name: 300 and 255 give a size of 300 and "TypeChaineCourte255Ansi".
    case RessourceTransport::ChaineCourteAnsiTropLongue:
        return QStringLiteral("Une chaîne courte ANSI de taille %0:d ne peut être traitée en tant "
                              "que TypeChaineCourte%1:dAnsi");
    case RessourceTransport::ChaineCourteTropLongue:
        return QStringLiteral("Une chaîne courte de taille %0:d ne peut être traitée en tant que "
                              "TypeChaineCourte%1:d");
    case RessourceTransport::VersionNonSupportee:
        return QStringLiteral("Version %d non supportée");
    case RessourceTransport::FormatInconnu:
        return QStringLiteral("Format %d inconnu");
    case RessourceTransport::TailleErronee:
        return QStringLiteral("Taille erronée !");
    case RessourceTransport::ExceptionPendantDecodage:
        return QStringLiteral("Exception (%s) pendant le décodége de l'ordre");
    case RessourceTransport::OrdreNulNonTrouve:
        return QStringLiteral("Ordre réseau (%d) non trouvé");
    // Shows the number in hexadecimal, the notation of the CM_ constants, whereas the case above
    // prints it in decimal.
    case RessourceTransport::OrdreNonTrouve:
        return QStringLiteral("Ordre réseau (0x%x) non trouvé");
    // Five arguments in this order: actual size, minimum, maximum, order name, order number.
    case RessourceTransport::TailleHorsBornes:
        return QStringLiteral("Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)");
    case RessourceTransport::EvenementEchangeDonnees:
        return QStringLiteral("EchangeDonnées");
    case RessourceTransport::ConversionPortImpossible:
        return QStringLiteral("Impossible d'activer l'application sur le port '%s'. Vérifier "
                              "votre configuration réseau ou essayer avec le n° de port "
                              "correspondant.");
    case RessourceTransport::ActivationImpossible:
        return QStringLiteral("Impossible d'activer l'application sur le port '%s'. Vérifier "
                              "qu'il n'est pas déjà utilisé par une autre application.");
    case RessourceTransport::ErreurReseau:
        return QStringLiteral("Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").");
    case RessourceTransport::MessageDErreur:
        return QStringLiteral("(%d)");
    case RessourceTransport::AdresseInvalide:
        return QStringLiteral("la chaîne %s n'est pas une adresse valide");
    // The .8 precision pads the code to eight hexadecimal digits, so 5 is shown as 0x00000005;
    // argument 1 is the explanatory text.
    case RessourceTransport::ChiffrementEchecCode:
        return QStringLiteral("Échec de l'opération de chiffrement (0x%0:.8x) : %1:s");
    case RessourceTransport::ChiffrementEchec:
        return QStringLiteral("Échec de l'opération de chiffrement");
    case RessourceTransport::FournisseurNonCharge:
        return QStringLiteral("Le fournisseur cryptographique \"%s\" n'a pas pu être chargé.");
    case RessourceTransport::HachageEchec:
        return QStringLiteral("Échec de l'opération de hachage (0x%0:.8x) : %1:s");
    case RessourceTransport::HachageTailleInattendue:
        return QStringLiteral("La valeur de hachage n'a pas la taille attendue");
    }
    // Reached only for a value that matches no case above; the result is then a null QString.
    return {};
}
