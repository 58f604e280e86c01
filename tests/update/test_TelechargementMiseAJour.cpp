// Downloading, checking and starting the installer, against files served on loopback: the
// gauge, the private folder and random name, the signature check that deletes what fails
// it, the cancel, and a signed installer started with its parameters before the relay ends.
#include "EssaiMiseAJour.h"
#include "platform/Environnement.h"
#include "relay/FenetresSansEcran.h"
#include "relay/PersonnalisationRelais.h"
#include "update/ExceptionsMiseAJour.h"
#include "update/MiseAJourAutomatique.h"
#include "update/TelechargementMiseAJour.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace essaimaj;

namespace
{

const QString EchecTelechargement = QStringLiteral(
    "Une erreur est survenue lors du téléchargement de la nouvelle version du logiciel.");

int Mode(const QString &aChemin)
{
    struct stat infos {
    };
    return ::stat(QFile::encodeName(aChemin).constData(), &infos) == 0 ? int(infos.st_mode & 07777)
                                                                       : -1;
}

class TelechargementMiseAJour : public TEssaiMiseAJour
{
protected:
    // An installer that leaves a trace of its run: a file holding its arguments, one a line.
    QByteArray Installateur() const
    {
        return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(Trace()) + ".tmp'\nmv '" +
               QFile::encodeName(Trace()) + ".tmp' '" + QFile::encodeName(Trace()) + "'\n";
    }
    QString Trace() const { return Dossier.filePath(QStringLiteral("installateur-lance")); }

    // The service offers 20.0.2.0, whose installer is at aChemin.
    void Offrir(const QByteArray &aChemin)
    {
        ServiceRepond(DocumentOffre(QStringLiteral("20.0.2.0"), Adresse(aChemin)));
    }
    bool Tenter()
    {
        return TMajLogicielSW::MAJAuto(true, true, {{20, 0, 2, 0}, QString()}, MajOR_VersionExacte);
    }
    std::unique_ptr<majauto::TTelechargementMiseAJour> Telechargement(const QByteArray &aChemin)
    {
        majauto::TParametresTelechargement parametres;
        parametres.Installateur = QUrl(Adresse(aChemin));
        parametres.Service = QUrl(Adresse(CheminService));
        parametres.CleConfiguree = true;
        parametres.ClePublique = Cle.PemPublique();
        return std::make_unique<majauto::TTelechargementMiseAJour>(parametres);
    }
};

// The gauge moves with the data and ends at 100 %; the window then offers to install.
TEST_F(TelechargementMiseAJour, ProgressUpToOneHundredPercent)
{
    QByteArray contenu(256 * 1024, 'x');
    Publier("/Setup", contenu, Cle.Signer(contenu));
    TReponseHttp lent = Serveur.Routes.value("/Setup");
    lent.Morceaux = 8;
    lent.PauseMs = 20;
    Serveur.Routes.insert("/Setup", lent);
    Offrir("/Setup");
    Fiche.Telecharger = true;

    EXPECT_FALSE(Tenter()); // closed with "Fermer" once downloaded
    ASSERT_FALSE(Fiche.Jauges.isEmpty());
    EXPECT_EQ(Fiche.Jauges.last(), 100);
    EXPECT_TRUE(std::is_sorted(Fiche.Jauges.begin(), Fiche.Jauges.end()));
    EXPECT_TRUE(std::any_of(Fiche.Jauges.begin(), Fiche.Jauges.end(),
                            [](int j) { return j > 0 && j < 100; }));
    ASSERT_GE(Fiche.Evenements.size(), 3);
    EXPECT_EQ(Fiche.Evenements.first(), majauto::EVENEMENT_DEBUT_TELECHARGEMENT);
    EXPECT_EQ(Fiche.Evenements.last(), majauto::EVENEMENT_FIN_TELECHARGEMENT);
    EXPECT_EQ(Fiche.EtatFinal.TexteBoutonPrincipal, QStringLiteral("Installer la mise à jour"));
    EXPECT_EQ(Fiche.EtatFinal.TexteProgression, QStringLiteral("Téléchargement terminé."));
    EXPECT_TRUE(Fiche.EtatFinal.ProgressionTerminee);
    EXPECT_TRUE(Boites->Textes.isEmpty());
    // Not installed: nothing of the download is left.
    EXPECT_EQ(Restes(), QStringList());
}

// The installer lands in a folder only its owner can enter, under a random name, and is made
// executable only once checked.
TEST_F(TelechargementMiseAJour, PrivateFolderAndRandomName)
{
    const QByteArray contenu = Installateur();
    Publier("/Setup", contenu, Cle.Signer(contenu));
    auto premier = Telechargement("/Setup");
    auto second = Telechargement("/Setup");
    int termines = 0;
    for (const auto *t : {premier.get(), second.get()})
        QObject::connect(t, &majauto::TTelechargementMiseAJour::Termine,
                         [&termines] { ++termines; });
    premier->Demarrer();
    second->Demarrer();
    ASSERT_TRUE(zebtest::AttendreQue([&] { return termines == 2; }));

    const QRegularExpression forme(
        QStringLiteral("^%1/zebrelais-maj-[^/]{6}/Setup_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-"
                       "[0-9a-f]{4}-[0-9a-f]{12}$")
            .arg(QRegularExpression::escape(Temporaire())));
    for (const auto *t : {premier.get(), second.get()}) {
        const QString fichier = t->NomExecutable();
        EXPECT_TRUE(forme.match(fichier).hasMatch()) << fichier.toStdString();
        EXPECT_EQ(Mode(QFileInfo(fichier).absolutePath()), 0700);
        EXPECT_EQ(Mode(fichier), 0700);
        QFile lu(fichier);
        ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
        EXPECT_EQ(lu.readAll(), contenu);
    }
    EXPECT_NE(QFileInfo(premier->NomExecutable()).absolutePath(),
              QFileInfo(second->NomExecutable()).absolutePath());
    EXPECT_NE(QFileInfo(premier->NomExecutable()).fileName(),
              QFileInfo(second->NomExecutable()).fileName());

    // Not started: the folder goes with the download.
    premier.reset();
    second.reset();
    EXPECT_EQ(Restes(), QStringList());
}

// ------------------------------------------------------------- what fails the check

struct CasRefus {
    const char *Nom;
    // Publishes "/Setup" (and its signature) on the fixture's server.
    std::function<void(TelechargementMiseAJour &, const QByteArray &aContenu)> Publication;
    QString Detail; // the reason after the download error
};

void PrintTo(const CasRefus &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class RefusedInstaller : public TelechargementMiseAJour,
                         public ::testing::WithParamInterface<CasRefus>
{
public:
    using TelechargementMiseAJour::Installateur;
};

TEST_P(RefusedInstaller, DeletedWithoutBeingRun)
{
    const CasRefus &cas = GetParam();
    cas.Publication(*this, Installateur());
    Offrir("/Setup");
    Fiche.Telecharger = true;
    Fiche.Installer = true;

    EXPECT_FALSE(Tenter());
    const QString attendu = cas.Detail.isEmpty()
                                ? EchecTelechargement
                                : EchecTelechargement + QStringLiteral("\r\n\r\n") + cas.Detail;
    EXPECT_EQ(Boites->Textes, QStringList{attendu});
    EXPECT_EQ(Fiche.Evenements.last(), majauto::EVENEMENT_ECHEC_TELECHARGEMENT);
    EXPECT_EQ(Fiche.EtatFinal.TexteProgression,
              QStringLiteral("Accès au serveur de mise à jour impossible!"));
    EXPECT_EQ(Restes(), QStringList());
    // Give a started installer time to leave its trace: there must be none.
    zebtest::AttendreQue([] { return false; }, 200);
    EXPECT_FALSE(QFileInfo::exists(Trace()));
}

const QString SignatureInvalide = QStringLiteral(
    "La signature de la mise à jour téléchargée n'est pas valide : le fichier a été supprimé "
    "sans être exécuté.");

INSTANTIATE_TEST_SUITE_P(
    Cas, RefusedInstaller,
    ::testing::Values(
        CasRefus{"SignatureFausse",
                 [](auto &e, const QByteArray &c) {
                     QByteArray signature = e.Cle.Signer(c);
                     signature[10] = char(signature[10] ^ 0x01);
                     e.Publier("/Setup", c, signature);
                 },
                 SignatureInvalide},
        CasRefus{"FichierModifie",
                 [](auto &e, const QByteArray &c) {
                     e.Publier("/Setup", c + "rm -rf ~\n", e.Cle.Signer(c));
                 },
                 SignatureInvalide},
        CasRefus{"AutreCle",
                 [](auto &e, const QByteArray &c) {
                     TCleEssai autre;
                     e.Publier("/Setup", c, autre.Signer(c));
                 },
                 SignatureInvalide},
        CasRefus{
            "SignatureTronquee",
            [](auto &e, const QByteArray &c) { e.Publier("/Setup", c, e.Cle.Signer(c).left(63)); },
            SignatureInvalide},
        CasRefus{"SansSignature", [](auto &e, const QByteArray &c) { e.Publier("/Setup", c); },
                 QStringLiteral("La signature de la mise à jour n'a pas pu être téléchargée : le "
                                "fichier a été supprimé sans être exécuté.")},
        CasRefus{"CleIllisible",
                 [](auto &e, const QByteArray &c) {
                     e.EcrireParametre(majauto::VALEUR_CLE_PUBLIQUE, QStringLiteral("pas une clé"));
                     e.Publier("/Setup", c, e.Cle.Signer(c));
                 },
                 QStringLiteral("La clé publique de vérification des mises à jour n'est pas "
                                "lisible : le fichier a été supprimé sans être exécuté.")},
        CasRefus{"InstallateurAbsent", [](auto &, const QByteArray &) {}, QString()}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

// Without a key, an installer named by an answer that came over plain HTTP cannot be
// trusted: nothing is fetched.
TEST_F(TelechargementMiseAJour, WithoutKeyNothingIsDownloaded)
{
    EcrireParametre(majauto::VALEUR_CLE_PUBLIQUE, QString());
    const QByteArray contenu = Installateur();
    Publier("/Setup", contenu, Cle.Signer(contenu));
    Offrir("/Setup");
    Fiche.Telecharger = true;
    Fiche.Installer = true;

    EXPECT_FALSE(Tenter());
    EXPECT_EQ(Serveur.NombreRequetes("/Setup"), 0);
    EXPECT_EQ(Boites->Textes,
              QStringList{EchecTelechargement +
                          QStringLiteral("\r\n\r\nLa mise à jour ne peut pas être vérifiée : "
                                         "aucune clé publique de vérification n'est installée et "
                                         "l'adresse de la mise à jour n'est pas sécurisée (https). "
                                         "Rien n'a été téléchargé.")});
    EXPECT_FALSE(QFileInfo::exists(Trace()));
}

// "Annuler" during the download stops it, closes the window and leaves nothing behind.
TEST_F(TelechargementMiseAJour, CancellingDuringTheDownload)
{
    const QByteArray contenu(512 * 1024, 'y');
    Publier("/Setup", contenu, Cle.Signer(contenu));
    TReponseHttp retenu = Serveur.Routes.value("/Setup");
    retenu.Morceaux = 4;
    retenu.Retenue = true; // a quarter, then the server holds the rest
    Serveur.Routes.insert("/Setup", retenu);
    Offrir("/Setup");
    Fiche.Telecharger = true;
    Fiche.Installer = true;
    Fiche.AnnulerPendantTelechargement = true;

    EXPECT_FALSE(Tenter());
    EXPECT_FALSE(Fiche.Jauges.isEmpty());
    EXPECT_FALSE(Fiche.Evenements.contains(majauto::EVENEMENT_FIN_TELECHARGEMENT));
    EXPECT_TRUE(Boites->Textes.isEmpty());
    EXPECT_EQ(Serveur.NombreRequetes("/Setup.sig"), 0);
    EXPECT_EQ(Restes(), QStringList());
}

// ------------------------------------------------------------- a signed installer runs

// From the version check to the end of the relay: the signed installer is started with
// "silencieux;<program folder>;<process id>;", outside any shell, and the relay ends.
TEST_F(TelechargementMiseAJour, SignedInstallerRunAndRelayEnded)
{
    const QByteArray contenu = Installateur();
    Publier("/Setup", contenu, Cle.Signer(contenu));
    Offrir("/Setup");
    Fiche.Telecharger = true;
    Fiche.Installer = true;
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IMiseAJourAutomatique,
                                                       std::make_shared<TMiseAJourAutomatique>());
    TPersonnalisationRelaisZeb sequence(
        [](IGestionVerificationMDPReseau &) { return std::make_shared<TFenetreSansEcran>(); });
    sequence.SurDisqueDistant = [] { return false; };
    int terminaisons = 0;
    sequence.TerminerApplication = [&terminaisons] { ++terminaisons; };

    bool enCours = false;
    EXPECT_FALSE(sequence.VerifierVersionServeur({{20, 0, 2, 0}, QString()}, enCours));
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IMiseAJourAutomatique);

    EXPECT_EQ(terminaisons, 1);
    EXPECT_TRUE(Boites->Textes.isEmpty()) << Boites->Textes.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(zebtest::AttendreQue([this] { return QFileInfo::exists(Trace()); }));
    QFile trace(Trace());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(trace.readAll()), QStringLiteral("silencieux;%1;%2;\n")
                                                      .arg(platform::DossierExecutable())
                                                      .arg(QCoreApplication::applicationPid()));
    // The installer runs from its private folder, which stays.
    EXPECT_EQ(Restes().size(), 2);
    // The check box's state was stored with the installation.
    EXPECT_EQ(registre::LireValeurSession(QStringLiteral("MAJ Automatique")), QStringLiteral("1"));
}

} // namespace
