// The demonstration main server in-process on loopback port 0, driven by client sessions:
// its users file, the login with the sample users, the echo request, the pushed command
// and message, and the users-base changes pushed when the file changes.
#include "../common/TestHelpers.h"
#include "commun/OrdresDemo.h"
#include "platform/Exception.h"
#include "session/OvClient.h"
#include "transport/CommunicationTcpClient.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"
#include "zebserveur/ServeurDemo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace
{

TEST(FichierUtilisateurs, ExempleLivre)
{
    const TContenuFichierUtilisateurs c =
        LireFichierUtilisateurs(QStringLiteral(ZEB_UTILISATEURS_EXEMPLE));
    ASSERT_EQ(c.Utilisateurs.size(), 4u);
    const TypeUtilisateur &martin = c.Utilisateurs[1];
    EXPECT_EQ(martin.Ident, 2u);
    EXPECT_EQ(martin.GenreUtilisateur, GU_Standard);
    EXPECT_EQ(martin.NomUtilisateur, QStringLiteral("Paul Martin"));
    EXPECT_EQ(TexteLogin(martin.LoginUtilisateur), QStringLiteral("MARTIN"));
    EXPECT_EQ(TexteMotDePasse(martin.MotDePasse), QStringLiteral("SECRET"));
    EXPECT_EQ(c.Utilisateurs[0].GenreUtilisateur, GU_SuperUtilisateur);
    EXPECT_FALSE(martin.AdminPotentiel);
    // The relay's extended account: a super user, so a potential administrator.
    const TypeUtilisateur &relais = c.Utilisateurs[3];
    EXPECT_EQ(TexteLogin(relais.LoginUtilisateur), QStringLiteral("SPR"));
    EXPECT_EQ(TexteMotDePasse(relais.MotDePasse), QStringLiteral("RELAIS"));
    EXPECT_EQ(relais.GenreUtilisateur, GU_SuperUtilisateur);
    EXPECT_TRUE(relais.AdminPotentiel);
    EXPECT_EQ(relais.NomUtilisateur, QStringLiteral("Compte du relais"));
    ASSERT_EQ(c.Groupes.size(), 2u);
    EXPECT_EQ(c.Groupes[1].Autorisations, GA_Modif);
    EXPECT_EQ(c.Groupes[1].Nom, QStringLiteral("Enseignants"));
    ASSERT_EQ(c.Profils.size(), 1u);
    EXPECT_EQ(c.Profils[0].Nom, QStringLiteral("Établissement de démonstration"));
    ASSERT_EQ(c.Affectations.size(), 3u);
    EXPECT_EQ(c.Affectations[2].NumeroProfilServeur, 1u);
    EXPECT_EQ(c.Affectations[2].NumeroGroupeUtilisateurs, 2u);
    EXPECT_EQ(c.Affectations[2].NumeroUtilisateur, 3u);
}

TEST(FichierUtilisateurs, LignesInvalidesNommees)
{
    const struct {
        const char *Texte;
        const char *Attendu;
    } cas[] = {
        {"# rien\nutilisateur 1 a b\n", "ligne 2"},
        {"utilisateur x a b standard\n", "identifiant invalide"},
        {"utilisateur 0 a b standard\n", "identifiant invalide"},
        {"utilisateur 1 a b chef\n", "genre inconnu"},
        {"groupe 1 tout\n", "autorisations inconnues"},
        {"affectation 1 1 1\n", "affectation incomplète"},
        {"\n\nclasse 1\n", "ligne 3"},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Texte);
        try {
            LireTexteUtilisateurs(QString::fromUtf8(e.Texte));
            ADD_FAILURE() << "aucune erreur";
        } catch (const Exception &ex) {
            EXPECT_TRUE(ex.Message().contains(QString::fromUtf8(e.Attendu)))
                << ex.Message().toStdString();
        }
    }
    // Comments, blank lines and tabs are accepted.
    const auto c =
        LireTexteUtilisateurs(QStringLiteral("\n  # x\nutilisateur\t4 a b invite # fin\n"));
    ASSERT_EQ(c.Utilisateurs.size(), 1u);
    EXPECT_EQ(c.Utilisateurs[0].GenreUtilisateur, GU_Invite);
    EXPECT_EQ(c.Utilisateurs[0].NomUtilisateur, QStringLiteral("a"));
}

// One client session and what reached it.
struct TClientDemo {
    std::unique_ptr<TOvClient> Client = std::make_unique<TOvClient>();
    bool HostRecu = false;
    std::optional<TypeResultatReponseLogin> Resultat;
    quint32 IdentUtilisateur = 0;
    QStringList OrdresRecus;

    TClientDemo()
    {
        Client->SurReceptionHostServeur = [this](QObject *, qint32, const TypeEnvoiHostServeur &) {
            HostRecu = true;
            return true;
        };
        Client->SurReponseLogin = [this](qint32, quint8, quint32 aUtilisateur, quint32,
                                         TypeStatutConnection, TypeResultatReponseLogin aResultat) {
            Resultat = aResultat;
            IdentUtilisateur = aUtilisateur;
        };
        TCommunicationTcp *tcp = Client->CommunicationTcp();
        auto suivant = tcp->SurReceptionOrdreReseau;
        tcp->SurReceptionOrdreReseau =
            [this, suivant](TCommunicationIp *aSender, const TypeSockAddrIn &aAdresse,
                            const TypeInfosEchange &aInfos, const QString &aNom, qint32 aAut,
                            qint32 aInterlocuteur, const quint8 *aDonnees, quint32 aTaille) {
                OrdresRecus << aNom;
                // Client and server share this process's users base: applying the change
                // here would change the server's base again and push it back forever.
                if (aNom.startsWith(QLatin1String("TOrdreModification")))
                    return;
                suivant(aSender, aAdresse, aInfos, aNom, aAut, aInterlocuteur, aDonnees, aTaille);
            };
    }
    qint32 Ident() const { return Client->IdentConnexion(); }
};

class ZebServeur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dossier.isValid());
        Fichier = Dossier.filePath(QStringLiteral("utilisateurs.txt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZEB_UTILISATEURS_EXEMPLE), Fichier));
        QFile::setPermissions(Fichier, QFile::ReadOwner | QFile::WriteOwner);
        Serveur.Demarrer({QStringLiteral("127.0.0.1"), QStringLiteral("0"), QString(), Fichier});
        ASSERT_NE(Serveur.PortTcp(), 0);
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << Journal.join(QLatin1Char('\n')).toStdString() << std::endl;
        Clients.clear();
        Serveur.Arreter();
        TCommandeDiffuseeDemo::SurReception = nullptr;
    }

    TClientDemo &Connecter()
    {
        Clients.push_back(std::make_unique<TClientDemo>());
        TClientDemo &c = *Clients.back();
        c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(Serveur.PortTcp()));
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.HostRecu; }));
        return c;
    }

    TClientDemo &Loguer(const QString &aLogin, const QString &aMotDePasse)
    {
        TClientDemo &c = Connecter();
        c.Client->DefinirStatutDemande(DemandeModif);
        c.Client->DemanderIdentification(c.Ident(), ML_ModeAdministratif, LoginDepuisTexte(aLogin),
                                         MotDePasseDepuisTexte(aMotDePasse), TypeLoginCrypte{},
                                         TypeMotDePasseCrypte{});
        EXPECT_TRUE(zebtest::AttendreQue([&] { return c.Resultat.has_value(); }));
        return c;
    }

    void EcrireFichier(const QString &aTexte)
    {
        QFile f(Fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(aTexte.toUtf8());
    }

    QTemporaryDir Dossier;
    QString Fichier;
    QStringList Journal;
    TServeurDemo Serveur{[this](const QString &aLigne) { Journal << aLigne; }};
    std::vector<std::unique_ptr<TClientDemo>> Clients;
};

TEST_F(ZebServeur, LoginAvecLesUtilisateursDExemple)
{
    const struct {
        const char *Login, *MotDePasse;
        TypeResultatReponseLogin Attendu;
        quint32 Utilisateur;
    } cas[] = {
        {"martin", "secret", LoginOk, 2},
        {"DURAND", "azerty", LoginOk, 3},
        {"martin", "azerty", MotDePasseIncorrect, 0},
        {"dupont", "secret", LoginInconnu, 0},
    };
    for (const auto &e : cas) {
        SCOPED_TRACE(e.Login);
        TClientDemo &c = Loguer(QString::fromLatin1(e.Login), QString::fromLatin1(e.MotDePasse));
        ASSERT_TRUE(c.Resultat);
        EXPECT_EQ(*c.Resultat, e.Attendu);
        if (e.Attendu == LoginOk) {
            EXPECT_EQ(c.IdentUtilisateur, e.Utilisateur);
        }
    }
}

TEST_F(ZebServeur, EchoRendLaChargeEnvoyee)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    for (qint32 taille : {0, 1, 1024, 200000}) {
        SCOPED_TRACE(taille);
        auto requete = TRequeteEchoDemo::Creer(taille);
        ASSERT_EQ(requete->Charge().size(), taille);
        IResultatPtr resultat;
        c.Client->EnvoyerOrdreReseauSynchrone(1, {c.Ident(), GE_Unique}, resultat, 0, requete);
        EXPECT_EQ(requete->Echo(), requete->Charge());
    }
    EXPECT_TRUE(Journal.contains(
        QStringLiteral("Écho de 1024 octets pour la connexion %1").arg(c.Ident())));
}

TEST_F(ZebServeur, CommandeDiffuseeAuxSeulsClientsLogues)
{
    std::vector<std::pair<quint32, QString>> recues;
    TCommandeDiffuseeDemo::SurReception = [&](const TCommandeDiffuseeDemo &aCommande) {
        recues.emplace_back(aCommande.Numero(), aCommande.Texte());
    };
    TClientDemo &nonLogue = Connecter();
    TClientDemo &logue = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(logue.Resultat, LoginOk);
    ASSERT_TRUE(Serveur.ExecuterCommande(QStringLiteral("diffuser Cours annulé")));
    Serveur.Diffuser(QStringLiteral("Salle 12"));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return recues.size() == 2; }));
    EXPECT_EQ(recues[0], std::make_pair(1u, QStringLiteral("Cours annulé")));
    EXPECT_EQ(recues[1], std::make_pair(2u, QStringLiteral("Salle 12")));
    EXPECT_EQ(logue.OrdresRecus.count(QStringLiteral("TCommandeDiffuseeDemo")), 2);
    EXPECT_EQ(nonLogue.OrdresRecus.count(QStringLiteral("TCommandeDiffuseeDemo")), 0);
    EXPECT_FALSE(Serveur.ExecuterCommande(QStringLiteral("inconnue")));
}

TEST_F(ZebServeur, ChangementDuFichierDiffuseLesModifications)
{
    TClientDemo &c = Loguer(QStringLiteral("martin"), QStringLiteral("secret"));
    ASSERT_EQ(c.Resultat, LoginOk);
    c.OrdresRecus.clear();
    // durand goes, martin is renamed, leroy comes.
    EcrireFichier(
        QStringLiteral("utilisateur 1 admin racine super Administrateur\n"
                       "utilisateur 2 martin secret standard Paul Martin-Leroy\n"
                       "utilisateur 4 leroy mdp standard Anne Leroy\n"
                       "groupe 1 admin Administrateurs\n"
                       "groupe 2 modif Enseignants\n"
                       "profil 1 Établissement de démonstration\n"
                       "affectation 1 1 1 1\naffectation 2 1 2 2\naffectation 4 1 2 4\n"));
    Serveur.RechargerUtilisateurs();
    TypeUtilisateur u;
    EXPECT_FALSE(Serveur.Base().LireUtilisateur(3, u));
    ASSERT_TRUE(Serveur.Base().LireUtilisateur(2, u));
    EXPECT_EQ(u.NomUtilisateur, QStringLiteral("Paul Martin-Leroy"));
    ASSERT_TRUE(Serveur.Base().LireUtilisateur(4, u));
    // Three user changes and two assignment changes (one gone, one new) reach the client.
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        return c.OrdresRecus.count(QStringLiteral("TOrdreModificationUtilisateur")) == 3 &&
               c.OrdresRecus.count(QStringLiteral("TOrdreModificationAffectationUtilisateur")) == 2;
    })) << c.OrdresRecus.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(c.OrdresRecus.count(QStringLiteral("TOrdreModificationGroupeUtilisateurs")), 0);
    // A file that no longer reads leaves the base as it was.
    c.OrdresRecus.clear();
    EcrireFichier(QStringLiteral("utilisateur x\n"));
    Serveur.RechargerUtilisateurs();
    EXPECT_TRUE(Serveur.Base().LireUtilisateur(4, u));
    EXPECT_TRUE(Journal.last().contains(QStringLiteral("ligne 1")));
}

} // namespace
