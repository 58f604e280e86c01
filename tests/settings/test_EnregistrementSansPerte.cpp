// Every file the program rewrites, saved on a file system that is full or read-only: the
// save fails, says so, and the previous file stays byte for byte.
#include "ClientConfigurableEssai.h"
#include "FixtureParametres.h"
#include "SystemeFichiersEssai.h"
#include "platform/EcritureAtomique.h"
#include "platform/RegistreStockage.h"
#include "settings/ConfigurationClient.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/XiServeursIP.h"

#include <functional>

namespace
{

// One writer of a whole file: Ecrire(n) saves the n-th content (each longer than the last)
// and answers whether the writer reported success.
struct Ecrivain {
    const char *Nom;
    // A function and not a stored path: this table is built before SetUp redirects the folders, so
    // the path has to be worked out at the time of the call.
    std::function<QString()> Fichier;
    std::function<bool(int)> Ecrire;
};

QString Remplissage(int n)
{
    return QString(200 * n, QLatin1Char('x'));
}

const Ecrivain Ecrivains[] = {
    {"parameters document", [] { return parametres::FichierParametresParDefaut(); },
     [](int n) {
         TPersistanceParametresApplicatif document;
         QDomElement racine = document.DocumentElement();
         QDomElement essai = racine.firstChildElement("Essai");
         // The second save reads back what the first wrote, finds Essai there and replaces its
         // attribute: 200 characters, then 400, under a single element.
         if (essai.isNull())
             essai = racine.appendChild(racine.ownerDocument().createElement("Essai")).toElement();
         essai.setAttribute("Valeur", Remplissage(n));
         return document.Enregistrer();
     }},
    {"client configuration", [] { return parametres::FichierConfigurationClient(); },
     [](int n) {
         RecreerServeursIP();
         ServeursIP().Ajouter(
             TypeServeursIP::Creer(false, 0, "srv", "49500", Remplissage(n).left(50)));
         TClientEssai client;
         client.PortUdp = QString::number(55000 + n);
         return EnregistrerConfigurationClient(client);
     }},
    {"registry store", [] { return platform::FichierRegistre(platform::PorteeRegistre::Machine); },
     [](int n) {
         return platform::TRegistreStockage(platform::PorteeRegistre::Machine)
             .EcrireChaine("Software\\Essai", "Valeur", Remplissage(n));
     }},
};

enum class Etat { Plein, LectureSeule };

struct Cas {
    const Ecrivain *Ecrit;
    Etat Disque;
};
void PrintTo(const Cas &c, std::ostream *os)
{
    *os << c.Ecrit->Nom << (c.Disque == Etat::Plein ? " on a full disk" : " on a read-only disk");
}

// Googletest accepts only letters, digits and underscores in a parameter name, and the names must
// be unique: "parameters document" on a full disk becomes parameters_document_full.
std::string NomCas(const ::testing::TestParamInfo<Cas> &info)
{
    std::string nom = info.param.Ecrit->Nom;
    for (char &c : nom)
        if (c == ' ')
            c = '_';
    return nom + (info.param.Disque == Etat::Plein ? "_full" : "_read_only");
}

// Three writers on two disk states give six cases. Each holds a pointer into Ecrivains, which
// lives as long as the program, so the copies googletest makes stay valid.
std::vector<Cas> TousLesCas()
{
    std::vector<Cas> cas;
    for (const Ecrivain &e : Ecrivains)
        for (Etat etat : {Etat::Plein, Etat::LectureSeule})
            cas.push_back({&e, etat});
    return cas;
}

class LosslessSave : public FixtureParametres, public ::testing::WithParamInterface<Cas>
{
protected:
    void SetUp() override
    {
        FixtureParametres::SetUp();
        disque = std::make_unique<zebtest::TSystemeFichiersEssai>(Chemin("disque"));
        // A skip leaves SetUp here, before the folders and the report are set, but googletest
        // still calls TearDown, which then withdraws a report that was never installed.
        if (!disque->Monte())
            GTEST_SKIP() << "no full or read-only file system to try: "
                         << disque->Raison().toStdString();
        parametres::DefinirDossierParametres(disque->Dossier());
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, disque->Dossier());
        platform::InstallerRapportEchecEnregistrement(
            this, [this](const QString &, const QString &message) { rapports << message; });
    }
    void TearDown() override
    {
        // The report captures this, so it is withdrawn before the fixture's members go away. The
        // disk, made at a path given by the base fixture, is released before the base TearDown.
        platform::RetirerRapportEchecEnregistrement(this);
        disque.reset();
        FixtureParametres::TearDown();
    }
    QStringList Fichiers() const
    {
        // Hidden files count too, since a temporary file may have a name starting with a dot;
        // sorting by name makes two listings comparable.
        return QDir(disque->Dossier())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<zebtest::TSystemeFichiersEssai> disque;
    QStringList rapports; // what reached the installed report (the event journal)
};

} // namespace

TEST_P(LosslessSave, FailedSaveKeepsThePreviousFileAndSaysSo)
{
    const Ecrivain &ecrivain = *GetParam().Ecrit;
    ASSERT_TRUE(ecrivain.Ecrire(1));
    const QString fichier = ecrivain.Fichier();
    const QByteArray avant = LireFichier(fichier);
    ASSERT_FALSE(avant.isEmpty());
    if (GetParam().Disque == Etat::Plein)
        ASSERT_TRUE(disque->Remplir());
    else
        ASSERT_TRUE(disque->PasserEnLectureSeule());
    // Listed after the disk was filled or switched, so that whatever this step adds is not taken
    // for a leftover of the save.
    const QStringList fichiersAvant = Fichiers();

    ::testing::internal::CaptureStderr();
    // No assertion stands between the start and the end of the capture, where an early return
    // would leave stderr redirected.
    const bool enregistre = ecrivain.Ecrire(2);
    const QString erreurStandard = QString::fromStdString(::testing::internal::GetCapturedStderr());

    EXPECT_FALSE(enregistre);
    EXPECT_EQ(LireFichier(fichier), avant);
    EXPECT_EQ(Fichiers(), fichiersAvant); // no temporary file left behind
    const QString attendu = GetParam().Disque == Etat::Plein
                                ? "il n'y a plus de place sur le disque"
                                : "le système de fichiers est en lecture seule";
    // Fatal, because the lines below index rapports[0]; exactly one message also rules out a
    // failure reported twice.
    ASSERT_EQ(rapports.size(), 1) << rapports.join('\n').toStdString();
    EXPECT_TRUE(rapports[0].startsWith("Impossible d'enregistrer le fichier \"" + fichier + "\""))
        << rapports[0].toStdString();
    EXPECT_TRUE(rapports[0].contains(attendu)) << rapports[0].toStdString();
    EXPECT_TRUE(erreurStandard.contains(rapports[0])) << erreurStandard.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ecrivains, LosslessSave, ::testing::ValuesIn(TousLesCas()), NomCas);
