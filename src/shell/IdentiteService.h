#pragma once
// The identity under which the program runs as a system service, and whether it runs so.
#include <QString>

struct TIdentiteService {
    QString Identifiant;
    QString Titre;
    QString Description;
    QString Groupe;
    QString ParametresLigneDeCommande;
    bool EstLance = false; // started by the service manager
};
