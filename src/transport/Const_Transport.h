/*
 * Fixes the numbers that identify network orders, the shape of a row describing one, and the
 * message texts of the transport layer. The numbers are the keys DefinitionOrdre searches by, and
 * the row it returns gives a printable name and the accepted sizes. The same name and number can
 * then fill the placeholders of the texts that report a refused order. Everything is an inline
 * constant, so including the header in several sources still yields a single object per name.
 */
#pragma once
// Order numbers, order names and the resource texts of the transport layer.
// Every user-visible text of the folder is declared once below and read
// through platform::Texte(), so that a language module can replace it later.
#include "core/Const_Noyau.h"
#include "platform/Ressources.h"

#include <QString>
#include <QtGlobal>

// Ceiling of every order's size bounds and of a frame body.
inline constexpr quint32 TAILLE_MAX_ORDRE = 0x0C800000u;

// Network order numbers.
inline constexpr quint32 CM_DEMANDER_PRESENCE = 0x00000001u;
// The numbers have gaps and are not array indexes. A new one also needs a row in the table behind
// DefinitionOrdre, inserted at its ascending place, or the lookup answers nullptr for it.
inline constexpr quint32 CM_SIGNALER_PRESENCE = 0x00000002u;
inline constexpr quint32 CM_DEMANDER_HOST = 0x00000003u;
// 4 and 5 have no constant here, so DefinitionOrdre treats them as unknown.
inline constexpr quint32 CM_ENVOYER_HOST = 0x00000006u;
inline constexpr quint32 CM_ENVOYER_MESSAGE = 0x00000012u;
// From here on the upper sixteen bits are shared by neighbouring orders: 0x0004 for login,
// identification and authentication, 0x0006 for exclusive mode, 0x0007 for OrdreReseau and
// requests.
inline constexpr quint32 CM_DEMANDER_LOGIN = 0x00040001u;
inline constexpr quint32 CM_ANNULER_LOGIN = 0x00040002u;
inline constexpr quint32 CM_REPONDRE_LOGIN = 0x00040003u;
inline constexpr quint32 CM_DEMANDER_IDENTIFICATION = 0x00040101u;
inline constexpr quint32 CM_REPONDRE_IDENTIFICATION = 0x00040102u;
inline constexpr quint32 CM_DEMANDER_AUTHENTIFICATION = 0x00040103u;
inline constexpr quint32 CM_REPONDRE_AUTHENTIFICATION = 0x00040104u;
inline constexpr quint32 CM_DEMANDER_MODE_EXCLUSIF = 0x00060001u;
inline constexpr quint32 CM_REPONDRE_DEM_MODE_EXCLUSIF = 0x00060002u;
inline constexpr quint32 CM_QUITTER_MODE_EXCLUSIF = 0x00060003u;
inline constexpr quint32 CM_REPONDRE_LIB_MODE_EXCLUSIF = 0x00060004u;
inline constexpr quint32 CM_MODE_EXCLUSIF_MODIFIE = 0x00060005u;
inline constexpr quint32 CM_VERROU_MODE_EXCLUSIF_MODIFIE = 0x00060011u;
inline constexpr quint32 CM_ENVOYER_OrdreReseau = 0x00070003u;
inline constexpr quint32 CM_REPONDRE_OrdreReseau = 0x00070004u;
inline constexpr quint32 CM_DEBUT_REQUETE = 0x00070010u;
inline constexpr quint32 CM_FIN_REQUETE = 0x00070011u;
inline constexpr quint32 CM_REPONDRE_ORDRE_UTIL = 0x00090004u;
inline constexpr quint32 CM_DECONNEXION = 0x000A0001u;
inline constexpr quint32 CM_RECONNEXION = 0x000A0002u;
inline constexpr quint32 CM_ENVOYER_TRAITEMENT_LONG = 0x000C0001u;
inline constexpr quint32 CM_REPONDRE_TRAITEMENT_LONG = 0x000C0002u;
inline constexpr quint32 CM_TRAITEMENT_LONG_MODIFIE = 0x000C0003u;
inline constexpr quint32 CM_DEMANDER_IDENT_CONNEXION = 0x00110001u;
inline constexpr quint32 CM_ENVOYER_IDENT_CONNEXION = 0x00110002u;

// Name and size bounds of one known order, as its registering object declares it.
struct TypeDefinitionOrdre {
    // Search key of the table; it must be unique there, since a lookup returns a single row.
    quint32 OrdreID;
    // Points to a string literal, so the row does not own it and copying a row copies only the
    // pointer.
    const char *Nom;
    // Both bounds are accepted sizes: a fixed-size order gives the same value twice, such as 424
    // and 424 for CM_ENVOYER_MESSAGE, and 0 and 0 describes an order without content.
    quint32 TailleMin;
    quint32 TailleMax;
};

// The known order with that number, nullptr when the number is not one of them.
const TypeDefinitionOrdre *DefinitionOrdre(quint32 aOrdreID);

// Resource texts of the transport layer (read through platform::Texte).
namespace ressources
{

// The first string repeats the name of the constant, so the two must be renamed together. The
// second is the text, whose placeholders a translation has to keep in number, type and order.
inline constexpr TRessourceTexte TR_VersionTrameNonSupportee{"TR_VersionTrameNonSupportee",
                                                             "Version %d non supportée"};
inline constexpr TRessourceTexte TR_FormatTrameInconnu{"TR_FormatTrameInconnu",
                                                       "Format %d inconnu"};
inline constexpr TRessourceTexte TR_ExceptionPendantDecodage{
    "TR_ExceptionPendantDecodage", "Exception (%s) pendant le décodége de l'ordre"};
inline constexpr TRessourceTexte TR_OrdreNulNonTrouve{"TR_OrdreNulNonTrouve",
                                                      "Ordre réseau (%d) non trouvé"};
inline constexpr TRessourceTexte TR_OrdreNonTrouve{"TR_OrdreNonTrouve",
                                                   "Ordre réseau (0x%x) non trouvé"};
// Takes the size, the minimum, the maximum, the name and the number, in that order. With 10 for
// CM_DEMANDER_LOGIN it reads "10 hors de [8,8]", then the name and 0x40001.
inline constexpr TRessourceTexte TR_TailleHorsBornes{
    "TR_TailleHorsBornes", "Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)"};
// Name first, then number, like the end of the text above.
inline constexpr TRessourceTexte TR_OrdreAvantLogin{
    "TR_OrdreAvantLogin", "Ordre réseau %s (0x%x) refusé : la connexion n'est pas encore loguée"};
// The port is a %s because it may be given as a name; this text covers a name that cannot be
// turned into a number, the next one a port that cannot be opened.
inline constexpr TRessourceTexte TR_ConversionPortImpossible{
    "TR_ConversionPortImpossible",
    "Impossible d'activer l'application sur le port '%s'. Vérifier votre configuration réseau ou "
    "essayer avec le n° de port correspondant."};
inline constexpr TRessourceTexte TR_ActivationImpossible{
    "TR_ActivationImpossible", "Impossible d'activer l'application sur le port '%s'. Vérifier "
                               "qu'il n'est pas déjà utilisé par une autre application."};
inline constexpr TRessourceTexte TR_ErreurReseau{
    "TR_ErreurReseau", "Une erreur réseau est survenue (\"%s\" sur le socket \"%s\")."};
inline constexpr TRessourceTexte TR_MessageDErreurReseau{"TR_MessageDErreurReseau", "(%d)"};
inline constexpr TRessourceTexte TR_AdresseIPInvalide{"TR_AdresseIPInvalide",
                                                      "la chaîne %s n'est pas une adresse valide"};
// Indexed placeholders let a translation put the text before the code without any change to the
// caller.
inline constexpr TRessourceTexte TR_ChiffrementEchecCode{
    "TR_ChiffrementEchecCode", "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s"};
inline constexpr TRessourceTexte TR_ChiffrementEchec{"TR_ChiffrementEchec",
                                                     "Échec de l'opération de chiffrement"};
// Filled with NomFournisseur() when the algorithms cannot be fetched.
inline constexpr TRessourceTexte TR_FournisseurNonCharge{
    "TR_FournisseurNonCharge", "Le fournisseur cryptographique \"%s\" n'a pas pu être chargé."};
// Argument 0 is the provider's error code and argument 1 its description, as EchecHachage passes
// them.
inline constexpr TRessourceTexte TR_HachageEchec{
    "TR_HachageEchec", "Échec de l'opération de hachage (0x%0:.8x) : %1:s"};
// Has no placeholder and is raised as it stands, without going through FormaterTexte.
inline constexpr TRessourceTexte TR_HachageTailleInattendue{
    "TR_HachageTailleInattendue", "La valeur de hachage n'a pas la taille attendue"};

} // namespace ressources
