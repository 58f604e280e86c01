#pragma once
// Record of one connection of a TCP server (and of one present client of the UDP server),
// with the enumerations that the session layer reads in it.
#include "core/Type_SockAddrIn.h"
#include "transport/BufferDynamique.h"
#include "transport/Type_Host.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/Type_MessageStr.h"
#include "transport/Type_Transport.h"

#include <QString>
#include <array>
#include <memory>

class QTcpSocket;

// Status of a connection; values below DemandeModif mean granted.
enum TypeStatutConnection : quint8 {
    AutoriseModif = 0,
    AutoriseModifRestreinte = 1,
    AutoriseConsult = 2,
    DemandeModif = 3,
    DemandeModifRestreinte = 4,
    DemandeConsult = 5,
    NonAutorise = 6,
    DemandeInvite = 7,
    DemandeAdmin = 8,
    DemandeAutomatique = 9,
};
inline bool StatutAccorde(quint8 aStatut)
{
    return aStatut < DemandeModif;
}

enum TypeModeDeLogin : quint8 {
    ML_ModeAdministratif = 0,
    ML_ModeEnseignant = 1,
    ML_VieScolaire = 2,
};

enum TypeActionExclusive : quint8 {
    AE_ChangementManuelMode = 0,
    AE_ChangementConnexion = 1,
};

enum TypeGenreChangementClientsConnectes : quint8 {
    GCCC_Initialisation = 0,
    GCCC_Finalisation = 1,
    GCCC_Creation = 2,
    GCCC_Modification = 3,
    GCCC_Suppression = 4,
};

// Requested base of a connection, as the byte the session layer stores (its enumeration
// lives with the order objects); 1 is the published base.
inline constexpr quint8 GENRE_BASE_PUBLIEE = 1;

using TypeOctetsMotDePasseCrypte = std::array<quint8, 28>;
using TypeChallenge = std::array<quint8, 16>;
using TypeMasqueCryptage = std::array<quint8, 16>;

struct TypeInfosTransfertFichier {
    quint32 Taille = 0;
    quint32 NbRecu = 0;
};

struct TypeClientIP {
    TypeSockAddrIn Adresse;
    quint8 GenreClient = GP_Inconnu; // TypeGenreProcess
    QString Host;
    TypeNetVersion Version;
    QTcpSocket *SocketClient = nullptr; // nullptr for a sub-connection
    bool ConnexionPrete = false;
    qint32 IdentConnexion = 0;
    qint32 IdentConnexionParent = 0;
    qint32 IdentConnexionServeur = 0;
    quint32 IdentEtendu = 0;
    quint32 IdentProfilServeur = 0;
    TypeDefinitionProtocole Proto = TCP;
    quint8 Statut = NonAutorise; // TypeStatutConnection
    bool EnService = false;
    quint8 GenreUtilisateur = 0;
    quint32 IdentUtilisateur = 0;
    quint8 ModeDeLogin = ML_ModeAdministratif;
    TypeOctetsLoginCrypte Login{};
    TypeOctetsMotDePasseCrypte MotDePasse{};
    TypeOctetsLoginCrypte LoginEtendu{};
    TypeOctetsMotDePasseCrypte MotDePasseEtendu{};
    double HeureConnexion = 0;
    TypeInfosTransfertFichier InfosReceptionFichier;
    TypeInfosTransfertFichier InfosEmissionFichier;
    bool ModeExclusif = false;
    bool ModeExclusifVerrouille = false;
    bool TraitementLongEnCours = false;
    quint8 GenreBaseDemandee = 0;
    QString StrIdentiteClient;
    QString StrBaseDemandee;
    // [0] emission, [1] reception; shared so that a reader keeps its buffer while a handler
    // removes the record.
    std::array<std::shared_ptr<TBufferDynamique>, 2> BuffersCommunication;
    quint32 NbEchecsConnexionConsecutifs = 0;
    quint32 NbEchecsConnexionTotal = 0;
    // Time of the last read on the connection's socket: one periodic sweep of the transport
    // closes the connections silent for too long (instead of one timer per connection).
    double DerniereActivite = 0;
    TypeInfosFluxDonnees InfosFluxDonnees;
    TypeChallenge Challenge{};
    TypeMasqueCryptage Masque{};
    qint32 NbRequetesHttpEnCours = 0;
    qint32 NbReponsesHttpEnAttente = 0;
    bool PointsBlackListageConnexionARecuperer = false;

    bool EstDirecte() const { return IdentConnexionParent == IdentConnexion; }
};

// A client that the server connects to itself.
struct TypeClientAContacter {
    QString Adresse;
    QString Port;
    QString Nom;
    quint32 IdentConnexion = 0;
    bool CnxEnCours = false;
    QTcpSocket *Socket = nullptr;
};
