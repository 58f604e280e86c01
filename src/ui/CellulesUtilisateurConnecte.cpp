/*
 * Turns one display row into the text of each cell, without keeping any state between calls. The
 * functions test special rows first (UDP rows, relays, HTTP servers) and only then read the
 * status, base or user kind, so the order of the tests decides what is shown. The progress test is
 * shared between the state text and the view, so that bar and text do not both fill the cell.
 * Column names, titles and widths come from one table indexed by the column enum.
 */
#include "ui/CellulesUtilisateurConnecte.h"

#include "orders/Type_GenreBaseDemandee.h"
#include "transport/Type_ClientIP.h"
#include "ui/Const_Fenetres.h"

#include <QTime>
#include <cmath>

namespace cellules
{

namespace
{

struct TColonne {
    const char *Nom;
    // Held by reference, so the resource must live as long as the static table.
    const TRessourceTexte &Titre;
    int Largeur;
};

const TColonne &Colonne(int aColonne)
{
    // The entries must stay in the order of the CUC_ values, because the column number is used
    // directly as the index.
    static const TColonne colonnes[CUC_NombreColonnes] = {
        {"Poste", ressources::UC_Poste, 130},         {"EtatCnx", ressources::UC_Etat, 160},
        {"Base", ressources::UC_Base, 171},           {"Mode", ressources::UC_Mode, 80},
        {"NomUtil", ressources::UC_Utilisateur, 155}, {"DureeCnx", ressources::UC_Duree, 72},
    };
    // Out-of-range columns are clamped: -1 reads the first entry and 9 the last, so no call reads
    // outside the table.
    return colonnes[qBound(0, aColonne, CUC_NombreColonnes - 1)];
}

bool ServeurNetOuRelais(const TypeAffUtilisateurConnecte &aLigne)
{
    return aLigne.GenreClient == GP_ServeurHttp || aLigne.GenreClient == GP_Relais;
}

} // namespace

QString NomColonne(int aColonne)
{
    return QLatin1String(Colonne(aColonne).Nom);
}

QString TitreColonne(int aColonne)
{
    return platform::Texte(Colonne(aColonne).Titre);
}

int LargeurColonne(int aColonne)
{
    return Colonne(aColonne).Largeur;
}

QString TexteMachine(const TypeClientIP &aClient)
{
    QString texte = !aClient.Host.isEmpty() ? aClient.Host + QStringLiteral(" : ") +
                                                  QString::number(aClient.Adresse.Port)
                                            : aClient.Adresse.AdresseTexte() + QLatin1Char(':') +
                                                  QString::number(aClient.Adresse.Port);
    // Both forms above put a colon before the port, so cutting at the first one drops the port.
    if (!aClient.EstDirecte()) {
        const qsizetype deuxPoints = texte.indexOf(QLatin1Char(':'));
        if (deuxPoints >= 0)
            texte.truncate(deuxPoints);
    }
    return texte;
}

QString NomAffiche(const TypeAffUtilisateurConnecte &aLigne, const QString &aNomProduit)
{
    if (aLigne.GenreClient == GP_ServeurHttp)
        return aNomProduit + platform::Texte(ressources::UC_SuffixeServeurNet);
    if (aLigne.GenreClient == GP_Relais)
        return platform::Texte(ressources::UC_NomRelais);
    return aLigne.StrIdentite;
}

bool AfficheProgression(const TypeAffUtilisateurConnecte &aLigne)
{
    // Relies on the numeric order of the statuses. Sizes of 0 and 0 give no bar, and neither does
    // a complete transfer, where both sizes are equal.
    return aLigne.Protocole != UDP && !ServeurNetOuRelais(aLigne) && aLigne.Statut < DemandeModif &&
           aLigne.TailleRecu < aLigne.TailleTotale;
}

QString TexteEtat(const TypeAffUtilisateurConnecte &aLigne, bool aConsultation)
{
    if (aLigne.Protocole == UDP)
        return platform::Texte(ressources::UC_ChoixBase);
    if (ServeurNetOuRelais(aLigne))
        return platform::Texte(ressources::UC_Connecte);
    // The cell is left without text because the progress bar takes its place.
    if (AfficheProgression(aLigne))
        return QString();
    // Tested before consultation, so an exclusive connection is shown as such even while the
    // session is in consultation mode.
    if (aLigne.ModeExclusif)
        return platform::Texte(ressources::UC_ConnecteExclusif);
    // Only statuses below AutoriseConsult are reported as temporary; AutoriseConsult itself goes
    // on to its own case in the switch.
    if (aConsultation && aLigne.Statut < AutoriseConsult)
        return platform::Texte(ressources::UC_ConsultationTemporaire);
    switch (aLigne.Statut) {
    case AutoriseModif:
    case AutoriseModifRestreinte:
        return platform::Texte(ressources::UC_ConnecteModification);
    case AutoriseConsult:
        return platform::Texte(ressources::UC_ConnecteConsultation);
    default:
        return platform::Texte(ressources::UC_ConnexionEnCours);
    }
}

QString TexteBase(const TypeAffUtilisateurConnecte &aLigne)
{
    // HTTP servers are not excluded here, unlike in TexteMode, so their base is shown.
    if (aLigne.Protocole == UDP || aLigne.GenreClient == GP_Relais)
        return QStringLiteral("-");
    if (aLigne.StrBase.isEmpty())
        return platform::Texte(ressources::UC_NonDisponible);
    switch (aLigne.GenreBaseDemandee) {
    case GBD_BaseAnneePrecedente:
        return platform::Texte(ressources::UC_BaseAnnee).arg(aLigne.StrBase);
    case GBD_BaseArchive:
        return platform::Texte(ressources::UC_BaseArchive).arg(aLigne.StrBase);
    case GBD_BaseSauvegarde:
        return platform::Texte(ressources::UC_BaseSauvegarde).arg(aLigne.StrBase);
    default:
        return aLigne.StrBase;
    }
}

QString TexteMode(const TypeAffUtilisateurConnecte &aLigne)
{
    if (aLigne.Protocole == UDP || ServeurNetOuRelais(aLigne))
        return QStringLiteral("-");
    // A row whose kind was left at 0 reads as UC_Administratif unless the test above catches it;
    // an unknown kind gives an empty cell.
    switch (aLigne.GenreUtilisateur) {
    case 0:
        return platform::Texte(ressources::UC_Administratif);
    case 1:
        return platform::Texte(ressources::UC_Enseignant);
    case 2:
        return platform::Texte(ressources::UC_VieScolaire);
    default:
        return QString();
    }
}

QString TexteUtilisateur(const TypeAffUtilisateurConnecte &aLigne, int aNombrePortees,
                         const QString &aNomProduit)
{
    // A relay's cell gives the number of connections it carries instead of a name, so NomAffiche
    // is not reached for it from here. The count is ignored for other rows.
    if (aLigne.GenreClient == GP_Relais) {
        if (aNombrePortees == 0)
            return platform::Texte(ressources::UC_RelaisAucuneConnexion);
        if (aNombrePortees == 1)
            return platform::Texte(ressources::UC_RelaisUneConnexion);
        return platform::Texte(ressources::UC_RelaisConnexions).arg(aNombrePortees);
    }
    const QString nom = NomAffiche(aLigne, aNomProduit);
    return nom.isEmpty() ? platform::Texte(ressources::UC_NonDisponible) : nom;
}

QString TexteDuree(const TypeAffUtilisateurConnecte &aLigne, TDateTime aMaintenant)
{
    // Zero means that no connection time is known, as in the rows made from present clients.
    if (aLigne.HeureConnexion == 0)
        return QStringLiteral("-");
    if (aLigne.Statut >= DemandeModif)
        return QString();
    // A start later than aMaintenant would give a negative duration, so it is held at 0 and shows
    // 00:00:00.
    const qint64 secondes =
        qMax<qint64>(0, platform::SecondesEntre(aLigne.HeureConnexion, aMaintenant));
    // QTime covers one day only, so whole days are taken off first. For 200000 seconds, 2 days
    // leave 27200 seconds, shown as the days text followed by 07:33:20.
    const qint64 jours = secondes / 86400;
    const QString heure =
        QTime(0, 0).addSecs(int(secondes % 86400)).toString(QStringLiteral("hh:mm:ss"));
    if (jours >= 2)
        return platform::Texte(ressources::UC_Jours).arg(jours) + heure;
    if (jours == 1)
        return platform::Texte(ressources::UC_Jour).arg(jours) + heure;
    return heure;
}

QString TextePoste(const TypeAffUtilisateurConnecte &aLigne)
{
    return aLigne.EstPortee() ? QStringLiteral("  ") + aLigne.Poste : aLigne.Poste;
}

QString Aide(const TypeAffUtilisateurConnecte &aLigne, int aColonne)
{
    // The hints use the raw row fields, so they can differ from the cell: a relay's base cell
    // shows "-" while its hint still gives StrBase.
    switch (aColonne) {
    case CUC_Base:
        return aLigne.StrBase;
    case CUC_Utilisateur:
        return aLigne.StrIdentite;
    case CUC_Etat:
        return aLigne.ModeExclusifVerrouille
                   ? platform::Texte(ressources::UC_AideModeExclusifVerrouille)
                   : QString();
    default:
        return QString();
    }
}

} // namespace cellules
