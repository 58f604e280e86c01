#pragma once
// What each cell of the connected-users view says, from its row alone and the little the
// model knows besides (consultation mode, number of carried connections, now).
#include "platform/Horloge.h"
#include "ui/Type_AffUtilisateurConnecte.h"

#include <QString>

struct TypeClientIP;

enum TypeColonneUtilisateurConnecte {
    CUC_Poste = 0,
    CUC_Etat = 1,
    CUC_Base = 2,
    CUC_Mode = 3,
    CUC_Utilisateur = 4,
    CUC_Duree = 5,
    CUC_NombreColonnes = 6,
};

namespace cellules
{

// Column internal names, titles and widths in pixels.
QString NomColonne(int aColonne);
QString TitreColonne(int aColonne);
int LargeurColonne(int aColonne);

// The machine text of a connection record ("host : port", else "address:port"; cut before
// its first ":" for a carried connection).
QString TexteMachine(const TypeClientIP &aClient);

// The name shown for the row's user: "<product>.net" for a QUARIMO.net server (aNomProduit
// being the application's product name), "Relais" for a relay, the identity otherwise.
QString NomAffiche(const TypeAffUtilisateurConnecte &aLigne, const QString &aNomProduit);

// Whether the state cell shows a progress bar (the base still being sent) instead of text.
bool AfficheProgression(const TypeAffUtilisateurConnecte &aLigne);

QString TexteEtat(const TypeAffUtilisateurConnecte &aLigne, bool aConsultation);
QString TexteBase(const TypeAffUtilisateurConnecte &aLigne);
QString TexteMode(const TypeAffUtilisateurConnecte &aLigne);
QString TexteUtilisateur(const TypeAffUtilisateurConnecte &aLigne, int aNombrePortees,
                         const QString &aNomProduit);
QString TexteDuree(const TypeAffUtilisateurConnecte &aLigne, TDateTime aMaintenant);
// The first cell: the machine text, after two spaces for a carried connection.
QString TextePoste(const TypeAffUtilisateurConnecte &aLigne);

// The hint over a cell (empty: none).
QString Aide(const TypeAffUtilisateurConnecte &aLigne, int aColonne);

} // namespace cellules
