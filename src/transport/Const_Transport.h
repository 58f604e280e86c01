#pragma once
// Order numbers, order names and the resource texts of the transport layer.
// Every user-visible text of the folder is declared once in Const_Transport.cpp and read
// through TexteTransport(), so that a language module can replace it later.
#include <QString>
#include <QtGlobal>

// Ceiling of every order's size bounds and of a frame body.
inline constexpr quint32 TAILLE_MAX_ORDRE = 0x0C800000u;

// Network order numbers.
inline constexpr quint32 CM_DEMANDER_PRESENCE = 0x00000001u;
inline constexpr quint32 CM_SIGNALER_PRESENCE = 0x00000002u;
inline constexpr quint32 CM_DEMANDER_HOST = 0x00000003u;
inline constexpr quint32 CM_ENVOYER_HOST = 0x00000006u;
inline constexpr quint32 CM_ENVOYER_MESSAGE = 0x00000012u;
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
    quint32 OrdreID;
    const char *Nom;
    quint32 TailleMin;
    quint32 TailleMax;
};

// The known order with that number, nullptr when the number is not one of them.
const TypeDefinitionOrdre *DefinitionOrdre(quint32 aOrdreID);

// Resource texts of the transport layer.
enum class RessourceTransport {
    ChaineCourteAnsiTropLongue, // %0:d length, %1:d capacity
    ChaineCourteTropLongue,     // %0:d length, %1:d capacity
    VersionNonSupportee,        // %d
    FormatInconnu,              // %d
    TailleErronee,
    ExceptionPendantDecodage, // %s
    OrdreNulNonTrouve,        // %d
    OrdreNonTrouve,           // 0x%x
    TailleHorsBornes,         // %d, %d, %d, %s, 0x%x
    EvenementEchangeDonnees,
    ConversionPortImpossible, // %s
    ActivationImpossible,     // %s
    ErreurReseau,             // %s, %s
    MessageDErreur,           // %d
    AdresseInvalide,          // %s
    ChiffrementEchecCode,     // %0:.8x, %1:s
    ChiffrementEchec,
    FournisseurNonCharge, // %s
    HachageEchec,         // %0:.8x, %1:s
    HachageTailleInattendue,
};

QString TexteTransport(RessourceTransport aRessource);
