#pragma once
// One row of the connected-users view: a connection of the server session as shown.
#include "transport/Type_Transport.h"

#include <QString>

struct TypeAffUtilisateurConnecte {
    quint32 IdentConnexion = 0;
    // Equal to IdentConnexion for a direct connection; the carrying connection otherwise.
    quint32 IdentConnexionParent = 0;
    bool Affiche = true;
    // For a relay row: its carried connections are shown.
    bool Deploye = true;
    quint8 Protocole = UDP;          // TypeDefinitionProtocole; 0 while no base is chosen
    quint8 GenreClient = GP_Inconnu; // TypeGenreProcess
    quint8 Statut = 0;               // TypeStatutConnection
    QString Poste;
    QString StrIdentite;
    QString StrBase;
    quint8 GenreBaseDemandee = 0; // TypeGenreBaseDemandee
    quint8 GenreUtilisateur = 0;  // 0 administrative, 1 teacher, 2 school life
    double HeureConnexion = 0;    // TDateTime, 0 when unknown
    qint32 TailleRecu = 0;
    qint32 TailleTotale = 0;
    bool ModeExclusif = false;
    bool ModeExclusifVerrouille = false;

    bool EstPortee() const { return IdentConnexion != IdentConnexionParent; }
};
