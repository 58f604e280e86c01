// What the cells of the connected-users view say, row kind by row kind, and the stop
// confirmation text by the counts of connected peers.
#include "orders/Type_GenreBaseDemandee.h"
#include "platform/Horloge.h"
#include "transport/Type_ClientIP.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/TexteArretRelais.h"

#include <gtest/gtest.h>

namespace
{

// The starting row for the tests: an ordinary client connected directly (it is its own parent)
// over TCP, with a base and an identity. Each case changes only the fields it is about, so a
// different text comes from that change.
TypeAffUtilisateurConnecte Client(quint8 aStatut = AutoriseModif)
{
    TypeAffUtilisateurConnecte l;
    l.IdentConnexion = l.IdentConnexionParent = 5;
    l.Protocole = TCP;
    l.GenreClient = GP_Client;
    l.Statut = aStatut;
    l.StrBase = QStringLiteral("EDT");
    l.GenreBaseDemandee = GBD_BasePubliee;
    l.StrIdentite = QStringLiteral("Mme Bernard");
    return l;
}

TEST(CellulesUtilisateurConnecte, State)
{
    struct Cas {
        const char *Nom;
        TypeAffUtilisateurConnecte Ligne;
        bool Consultation;
        const char *Attendu;
    };
    // Each call starts from a new row and returns a copy, so a change made for one case cannot
    // leak into the next.
    auto avec = [](auto modifier) {
        TypeAffUtilisateurConnecte l = Client();
        modifier(l);
        return l;
    };
    // Some cases fix which rule wins. AutoriseModifRestreinte reads as temporary consultation only
    // when the consultation flag is true, and as modification otherwise. A download of 1 out of 4
    // empties the text of an authorised client, but a client still at DemandeConsult keeps
    // "Connexion en cours".
    const Cas cas[] = {
        {"sans base", avec([](auto &l) { l.Protocole = UDP; }), false, "Choix d'une base"},
        {"serveur web", avec([](auto &l) { l.GenreClient = GP_ServeurHttp; }), false, "Connecté"},
        {"relais", avec([](auto &l) { l.GenreClient = GP_Relais; }), false, "Connecté"},
        {"téléchargement", avec([](auto &l) { l.TailleRecu = 1, l.TailleTotale = 4; }), false, ""},
        {"exclusif", avec([](auto &l) { l.ModeExclusif = true; }), true,
         "Connecté en mode exclusif"},
        {"consultation temporaire", Client(AutoriseModifRestreinte), true,
         "En consultation temporaire"},
        {"consultation sans le mode", Client(AutoriseConsult), true, "Connecté en consultation"},
        {"modification", Client(AutoriseModif), false, "Connecté en modification"},
        {"restreinte", Client(AutoriseModifRestreinte), false, "Connecté en modification"},
        {"demande", Client(DemandeModif), false, "Connexion en cours"},
        {"demande qui télécharge",
         avec([](auto &l) { l.Statut = DemandeConsult, l.TailleRecu = 1, l.TailleTotale = 4; }),
         false, "Connexion en cours"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(cellules::TexteEtat(c.Ligne, c.Consultation), QString::fromUtf8(c.Attendu));
    }
    TypeAffUtilisateurConnecte telechargement = Client();
    telechargement.TailleRecu = 1;
    telechargement.TailleTotale = 4;
    // A row with 1 received out of 4 shows progress, which goes with the empty state text expected
    // above; a row without sizes shows none.
    EXPECT_TRUE(cellules::AfficheProgression(telechargement));
    EXPECT_FALSE(cellules::AfficheProgression(Client()));
}

TEST(CellulesUtilisateurConnecte, BaseModeAndUser)
{
    // The kind of base decides the words put before the name. GBD_Nul adds nothing and reads like
    // the published base.
    const std::pair<quint8, const char *> bases[] = {
        {GBD_BasePubliee, "EDT"},
        {GBD_BaseAnneePrecedente, "Année EDT"},
        {GBD_BaseArchive, "Archive du EDT"},
        {GBD_BaseSauvegarde, "Sauvegarde du EDT"},
        {GBD_Nul, "EDT"},
    };
    for (const auto &[genre, attendu] : bases) {
        TypeAffUtilisateurConnecte l = Client();
        l.GenreBaseDemandee = genre;
        EXPECT_EQ(cellules::TexteBase(l), QString::fromUtf8(attendu)) << int(genre);
    }
    TypeAffUtilisateurConnecte l = Client();
    // The same row is changed step by step. With no name, a TCP client gives "Non disponible";
    // once it is UDP, the dash wins although the name is still empty.
    l.StrBase.clear();
    EXPECT_EQ(cellules::TexteBase(l), QStringLiteral("Non disponible"));
    l.Protocole = UDP;
    EXPECT_EQ(cellules::TexteBase(l), QStringLiteral("-"));
    EXPECT_EQ(cellules::TexteMode(l), QStringLiteral("-"));

    const char *modes[] = {"Administratif", "Enseignant", "Vie scolaire", ""};
    // The user kind is the index into the table. Kind 3 has no label and must give an empty text,
    // not one of its neighbours.
    for (quint8 genre = 0; genre < 4; ++genre) {
        TypeAffUtilisateurConnecte u = Client();
        u.GenreUtilisateur = genre;
        EXPECT_EQ(cellules::TexteMode(u), QString::fromUtf8(modes[genre]));
    }

    TypeAffUtilisateurConnecte relais = Client();
    relais.GenreClient = GP_Relais;
    EXPECT_EQ(cellules::TexteBase(relais), QStringLiteral("-"));
    // The second argument is the number of connections carried by the relay: 0, 1 and 3 cover the
    // three wordings, none, singular and plural.
    EXPECT_EQ(cellules::TexteUtilisateur(relais, 0, "ZEB"),
              QStringLiteral("Relais (aucune connexion)"));
    EXPECT_EQ(cellules::TexteUtilisateur(relais, 1, "ZEB"), QStringLiteral("Relais (1 connexion)"));
    EXPECT_EQ(cellules::TexteUtilisateur(relais, 3, "ZEB"),
              QStringLiteral("Relais (3 connexions)"));
    TypeAffUtilisateurConnecte web = Client();
    web.GenreClient = GP_ServeurHttp;
    // The row still holds the identity "Mme Bernard", so this also checks that a web server shows
    // the product name followed by ".net" instead of an identity.
    EXPECT_EQ(cellules::TexteUtilisateur(web, 0, "ZEB"), QStringLiteral("ZEB.net"));
    EXPECT_EQ(cellules::TexteUtilisateur(Client(), 0, "ZEB"), QStringLiteral("Mme Bernard"));
    TypeAffUtilisateurConnecte anonyme = Client();
    anonyme.StrIdentite.clear();
    EXPECT_EQ(cellules::TexteUtilisateur(anonyme, 0, "ZEB"), QStringLiteral("Non disponible"));
}

TEST(CellulesUtilisateurConnecte, Duration)
{
    // The current time is passed in as a fixed date, so the expected durations do not depend on
    // when the test runs.
    const TDateTime maintenant = platform::EncoderDateHeure(2024, 3, 12, 10, 0, 0);
    // From 9:58:55 to 10:00:00 is 1 min 5 s. From the 9th at 10:00:30 to the 12th at 10:00:00 is
    // three days less 30 seconds, so only 2 whole days count, with 23:59:30 left over. A start of
    // 0 gives a dash, and a client still asking for access gives an empty text even after an hour.
    const struct {
        TDateTime Depuis;
        quint8 Statut;
        const char *Attendu;
    } cas[] = {
        {0, AutoriseModif, "-"},
        {platform::EncoderDateHeure(2024, 3, 12, 9, 58, 55), AutoriseModif, "00:01:05"},
        {platform::EncoderDateHeure(2024, 3, 11, 8, 0, 0), AutoriseConsult, "1 jour02:00:00"},
        {platform::EncoderDateHeure(2024, 3, 9, 10, 0, 30), AutoriseModif, "2 jours23:59:30"},
        {platform::EncoderDateHeure(2024, 3, 12, 9, 0, 0), DemandeModif, ""},
    };
    for (const auto &c : cas) {
        TypeAffUtilisateurConnecte l = Client(c.Statut);
        l.HeureConnexion = c.Depuis;
        EXPECT_EQ(cellules::TexteDuree(l, maintenant), QString::fromUtf8(c.Attendu)) << c.Attendu;
    }
}

TEST(CellulesUtilisateurConnecte, MachineAndHints)
{
    TypeClientIP direct;
    // Equal idents mark a direct connection, whose port is shown. 0x0A000803 is 10.0.8.3.
    direct.IdentConnexion = direct.IdentConnexionParent = 3;
    direct.Adresse = TypeSockAddrIn::Depuis(0x0A000803, 49152);
    EXPECT_EQ(cellules::TexteMachine(direct), QStringLiteral("10.0.8.3:49152"));
    // A host name takes the place of the address, and the separator becomes a colon with a space
    // on each side.
    direct.Host = QStringLiteral("secretariat");
    EXPECT_EQ(cellules::TexteMachine(direct), QStringLiteral("secretariat : 49152"));
    TypeClientIP porte = direct;
    // Ident 4 under parent 3 is a connection carried by another one, so the port disappears. The
    // name keeps a trailing space, which the expected text includes, while the bare address has
    // none.
    porte.IdentConnexion = 4;
    EXPECT_EQ(cellules::TexteMachine(porte), QStringLiteral("secretariat "));
    porte.Host.clear();
    EXPECT_EQ(cellules::TexteMachine(porte), QStringLiteral("10.0.8.3"));

    TypeAffUtilisateurConnecte l = Client();
    EXPECT_EQ(cellules::Aide(l, CUC_Base), QStringLiteral("EDT"));
    EXPECT_EQ(cellules::Aide(l, CUC_Utilisateur), QStringLiteral("Mme Bernard"));
    // Base and user repeat their text as a hint; state and machine have none for an ordinary
    // client. Only the lock set below gives the state column a hint.
    EXPECT_EQ(cellules::Aide(l, CUC_Etat), QString());
    EXPECT_EQ(cellules::Aide(l, CUC_Poste), QString());
    l.ModeExclusifVerrouille = true;
    EXPECT_EQ(cellules::Aide(l, CUC_Etat),
              QStringLiteral("L'état de la connexion de ce client empêche le passage en mode "
                             "exclusif"));
}

TEST(TexteArretRelais, AccordingToTheCounts)
{
    // The first count is users, the second web servers. With {0, 0} there is nothing to confirm
    // and the text is empty. {2, 1} mentions the Internet publication without a number, while {0,
    // 3} gives the number of servers. Lines are separated by \r\n, which the comparison checks
    // exactly.
    const struct {
        TypeComptesConnectes Comptes;
        const char *Attendu;
    } cas[] = {
        {{0, 0}, ""},
        {{1, 0}, "Un utilisateur est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"},
        {{2, 1},
         "2 utilisateurs sont connectés.\r\nLa base est publiée sur Internet avec "
         "QUARIMO.net.\r\nConfirmez-vous l'arrêt du serveur ?"},
        {{0, 3}, "3 serveurs .Net sont connectés.\r\nConfirmez-vous l'arrêt du serveur ?"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(TexteConfirmationArret(c.Comptes), QString::fromUtf8(c.Attendu)) << c.Attendu;
}

} // namespace
