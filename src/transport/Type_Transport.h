#pragma once
// Enumerations and small records that the transport layer exchanges with its peers.
#include "core/FluxOctets.h"

#include <QDateTime>
#include <QtGlobal>

// How a transport turns a destination into recipients.
enum TypeGenreEchange : quint8 {
    GE_TousConnectes = 0,
    GE_TousLogues = 1,
    GE_Unique = 2,
    GE_TousConnectesSauf = 3,
    GE_TousLoguesSauf = 4,
    GE_Diffusion = 5,
    GE_TousLoguesAvecBasePublieeDemandee = 6,
};

// Kind of program at either end of a connection.
enum TypeGenreProcess : quint8 {
    GP_Inconnu = 0,
    GP_Controleur = 1,
    GP_Serveur = 2,
    GP_Client = 3,
    GP_ServeurHttp = 4,
    GP_Relais = 5,
    GP_ServiceWeb = 6,
};

// The kinds of program that may connect to a server (an unknown or controller kind never).
constexpr bool EstUnGenreConnectable(quint8 aGenre)
{
    return aGenre >= GP_Serveur && aGenre <= GP_ServiceWeb;
}

// Cause of an application-level disconnection (value 3 is not used).
enum TypeModeDeconnexionApplicatif : quint8 {
    MDA_Aucun = 0,
    MDA_Silencieux = 1,
    MDA_DeconnexionParAdministrateur = 2,
    MDA_ArretFonctionServeur = 4,
    MDA_VersionsIncompatibles = 5,
    MDA_AdresseIpInterdite = 6,
    MDA_AdresseIpInterditeACeTypeDeClient = 7,
    MDA_AdresseIpBlacklistee = 8,
    MDA_DeconnexionParAdministrateurAvantRedemarrage = 9,
};

enum TypeDefinitionProtocole : quint8 {
    UDP = 0,
    TCP = 1,
};

// Destination of an order (5 bytes on the wire).
struct TypeInfosEchange {
    static constexpr int TailleOctets = 5;

    qint32 IdentConnexion = 0;
    quint8 Genre = GE_TousConnectes; // TypeGenreEchange; kept as a byte: peers may send any value

    static TypeInfosEchange Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    friend bool operator==(const TypeInfosEchange &, const TypeInfosEchange &) = default;
};

// Parameter of CM_DECONNEXION (16 bytes: cause, 7 bytes of padding, TDateTime).
struct TypeParametreDeconnexion {
    static constexpr int TailleOctets = 16;

    quint8 Cause = MDA_Aucun; // TypeModeDeconnexionApplicatif
    double Param = 0;

    static TypeParametreDeconnexion Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
};

// TDateTime: days since 30 December 1899, local wall-clock time, fraction = time of day.
double VersTDateTime(const QDateTime &aDateHeure);
QDateTime DepuisTDateTime(double aTDateTime);
