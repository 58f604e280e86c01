/*
 * Builds the rows one by one with a small helper, changes the few fields that set a row apart,
 * then adds each row to the model. Start times are counted back from the clock when the list is
 * filled, so the age of a row is fixed while its absolute date moves with each run.
 */
#include "ListeFigee.h"

#include "orders/Type_GenreBaseDemandee.h"
#include "platform/Horloge.h"
#include "transport/Type_ClientIP.h"
#include "ui/AffichageListeUtilisateurConnecte.h"

namespace
{

TypeAffUtilisateurConnecte Ligne(quint32 aIdent, quint32 aParent, quint8 aGenre, const char *aPoste,
                                 const char *aIdentite, double aDepuis)
{
    TypeAffUtilisateurConnecte l;
    l.IdentConnexion = aIdent;
    l.IdentConnexionParent = aParent;
    l.Protocole = TCP;
    l.GenreClient = aGenre;
    l.Statut = AutoriseModif;
    l.Poste = QString::fromUtf8(aPoste);
    l.StrIdentite = QString::fromUtf8(aIdentite);
    l.StrBase = QStringLiteral("Emploi du temps 2024-2025");
    l.GenreBaseDemandee = GBD_BasePubliee;
    l.HeureConnexion = platform::Maintenant() - aDepuis;
    return l;
}

} // namespace

void TListeFigee::Remplir(TAffichageListeUtilisateurConnecte &aModele)
{
    // The model is emptied first, so a second call replaces the rows instead of doubling them.
    aModele.Vider();
    // Dates count in days, so 1.0 / 24 is one hour: 0.01 * heure is 36 seconds, and 1.3 + 3 *
    // heure is 1.425 days, or 1 day 10 h 12 min.
    const double heure = 1.0 / 24;
    aModele.Ajouter(Ligne(11, 11, GP_Client, "secretariat : 50412", "Mme Bernard", 2 * heure));
    TypeAffUtilisateurConnecte telechargement =
        Ligne(12, 12, GP_Client, "cdi-poste2 : 50433", "M. Petit", 0.01 * heure);
    telechargement.TailleRecu = 620000;
    telechargement.TailleTotale = 1000000;
    aModele.Ajouter(telechargement);
    TypeAffUtilisateurConnecte verrou =
        Ligne(13, 13, GP_Client, "direction : 50470", "M. Durand", 1.3 + 3 * heure);
    verrou.GenreUtilisateur = 0;
    verrou.Statut = AutoriseConsult;
    verrou.ModeExclusifVerrouille = true;
    aModele.Ajouter(verrou);
    aModele.Ajouter(Ligne(20, 20, GP_ServeurHttp, "web-zeb : 50501", "", 26 * heure));
    aModele.Ajouter(Ligne(30, 30, GP_Relais, "relais-annexe : 50620", "", 5 * heure));
    const char *portees[][2] = {{"192.168.4.21", "Mme Laurent"},
                                {"192.168.4.35", "M. Moreau"},
                                {"192.168.4.40", "Mme Garnier"}};
    // The carried clients get idents 31, 32 and 33 and the parent 30, the ident of the relay row
    // added just before; a different parent would detach them from it.
    quint32 ident = 31;
    for (const auto &[poste, nom] : portees) {
        TypeAffUtilisateurConnecte l = Ligne(ident++, 30, GP_Client, poste, nom, 0.5 * heure);
        l.GenreUtilisateur = 1;
        aModele.Ajouter(l);
    }
    TypeAffUtilisateurConnecte present = Ligne(40, 40, GP_Client, "10.0.8.3:49152", "-", 0);
    present.Protocole = UDP;
    present.HeureConnexion = 0;
    present.StrBase = QStringLiteral("-");
    aModele.Ajouter(present);
}
