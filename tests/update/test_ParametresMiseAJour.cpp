// The update's settings and building blocks: the operator's switch, whether this copy can
// be replaced, the service settings, the check an installer must pass, the signature forms,
// how the installer is started, and the documents' small rules.
#include "EssaiMiseAJour.h"
#include "platform/Environnement.h"
#include "update/DocumentsMiseAJour.h"
#include "update/EnveloppeSoap.h"
#include "update/LancementInstallateur.h"
#include "update/VerificationInstallateur.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <unistd.h>

using namespace essaimaj;
using namespace majauto;

namespace
{

// Adds nothing to the shared fixture; it gives this group its own suite name and a base for the
// parameterised suites below.
class ParametresMiseAJour : public TEssaiMiseAJour
{
};

// -------------------------------------------------------------------- operator's switch

struct CasInterrupteur {
    // A missing value and an empty one are distinct cases: nullptr leaves the setting unwritten,
    // "" stores an empty text. Both read as active.
    const char *Valeur; // nullptr: missing
    bool Active;
};

class Switch : public ParametresMiseAJour, public ::testing::WithParamInterface<CasInterrupteur>
{
};

TEST_P(Switch, ReadingAutomaticUpdate)
{
    // Nothing is written for nullptr, so the reading then meets a setting that does not exist.
    if (GetParam().Valeur)
        registre::EcrireValeurSession(QStringLiteral("MAJ Automatique"),
                                      QString::fromLatin1(GetParam().Valeur));
    EXPECT_EQ(MiseAJourAutomatiqueActive(), GetParam().Active);
}

// The exact text "0" is what switches the update off. "00" leaves it on, so the value is compared
// as text and not converted to a number, and "non" has no special meaning.
INSTANTIATE_TEST_SUITE_P(Valeurs, Switch,
                         ::testing::Values(CasInterrupteur{nullptr, true},
                                           CasInterrupteur{"1", true}, CasInterrupteur{"0", false},
                                           CasInterrupteur{"", true}, CasInterrupteur{"00", true},
                                           CasInterrupteur{"non", true}));

// ---------------------------------------------------------------------- installed copy

TEST_F(ParametresMiseAJour, Installation)
{
    const QString dossier = Dossier.filePath(QStringLiteral("programme"));
    QDir().mkpath(dossier);
    const QString executable = dossier + QStringLiteral("/zebrelais");
    // The unnamed QFile creates an empty file and closes it at the end of the statement. The
    // content does not matter, as the program is not run.
    QFile(executable).open(QIODevice::WriteOnly);
    const QString liste = Dossier.filePath(QStringLiteral("zebrelais.list"));
    // This file is not created, which stands for a copy that no package installed.
    const QString absente = Dossier.filePath(QStringLiteral("absente.list"));

    EXPECT_EQ(InstallationDe(executable, false, absente), TypeInstallation::Fichiers);
    // The second argument tells that the copy is on a network file system. It rules out the
    // replacement even though the folder is writable.
    EXPECT_EQ(InstallationDe(executable, true, absente), TypeInstallation::Impossible);
    EXPECT_EQ(InstallationDe(Dossier.filePath(QStringLiteral("absent/zebrelais")), false, absente),
              TypeInstallation::Impossible);
    EXPECT_EQ(InstallationDe(QString(), false, absente), TypeInstallation::Impossible);

    QFile fichierListe(liste);
    ASSERT_TRUE(fichierListe.open(QIODevice::WriteOnly));
    // One absolute path per line, folders included, as in the file lists kept by dpkg.
    fichierListe.write("/.\n/usr\n" + QFile::encodeName(dossier) + "\n");
    // The file stays open while InstallationDe() reads it by its path. Without the flush the lines
    // could still be in the buffer, and the next check would pass on an empty list.
    fichierListe.flush();
    // The folder alone listed is not the executable.
    EXPECT_EQ(InstallationDe(executable, false, liste), TypeInstallation::Fichiers);
    // Written after the earlier lines, since the same open file is used. The executable's own full
    // path is what turns the answer from Fichiers to Paquet.
    fichierListe.write(QFile::encodeName(executable) + "\n");
    fichierListe.close();
    EXPECT_EQ(InstallationDe(executable, false, liste), TypeInstallation::Paquet);
    // A package on a network file system is still out of reach.
    EXPECT_EQ(InstallationDe(executable, true, liste), TypeInstallation::Impossible);
}

TEST_F(ParametresMiseAJour, InstallationNotWritable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    const QString dossier = Dossier.filePath(QStringLiteral("lecture-seule"));
    QDir().mkpath(dossier);
    const QString executable = dossier + QStringLiteral("/zebrelais");
    QFile(executable).open(QIODevice::WriteOnly);
    // The write permission is taken from the folder, not from the executable, because replacing a
    // file means creating and renaming entries in its folder. Reading and entering stay allowed,
    // so the file can still be found.
    QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(InstallationDe(executable, false, QString()), TypeInstallation::Impossible);
    // Write permission is given back so that the temporary folder can delete its content at the
    // end.
    QFile::setPermissions(dossier,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// --------------------------------------------------------------------- service settings

TEST_F(ParametresMiseAJour, DefaultServiceParameters)
{
    // The shared fixture stores settings of its own, a public key among them. The whole key is
    // removed so that the defaults answer.
    platform::TRegistreStockage(platform::PorteeRegistre::Machine)
        .SupprimerCle(QString::fromLatin1(CLE_PARAMETRES_SERVICE));
    const TParametresServiceMaj parametres = LireParametresServiceMaj();
    EXPECT_EQ(parametres.AdresseService, QString::fromLatin1(DEFAUT_ADRESSE_SERVICE));
    // The comparison above holds whatever the constant contains; this line fixes how the default
    // address ends.
    EXPECT_TRUE(parametres.AdresseService.endsWith(QLatin1String("soapInfos.php")));
    EXPECT_EQ(parametres.EspaceNoms, QStringLiteral("urn:InfosDynamiques"));
    // The form of the default code is checked, not its value: exactly 32 letters or digits, with
    // anchors so that nothing may precede or follow them.
    EXPECT_EQ(parametres.CodeAcces.size(), 32);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$"))
                    .match(parametres.CodeAcces)
                    .hasMatch());
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the commas would otherwise split the list into several macro arguments.
    EXPECT_EQ(parametres.CommandePaquets, (QStringList{"pkexec", "apt-get", "install", "--yes"}));
}

TEST_F(ParametresMiseAJour, PublicKeyFromTheSettingOrTheFile)
{
    const QByteArray pem = Cle.PemPublique();
    // The fixture has already stored this key in the setting. A key read from the setting comes
    // back trimmed, while one read from a file, below, comes back byte for byte with its final
    // line break.
    EXPECT_EQ(LireParametresServiceMaj().ClePublique, pem.trimmed());
    EXPECT_TRUE(LireParametresServiceMaj().CleConfiguree);

    // A file named by the setting.
    EcrireParametre(VALEUR_CLE_PUBLIQUE, QString());
    const QString fichier = Dossier.filePath(QStringLiteral("cle.pub"));
    QFile sortie(fichier);
    ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
    sortie.write(pem);
    sortie.close();
    EcrireParametre(VALEUR_FICHIER_CLE_PUBLIQUE, fichier);
    EXPECT_EQ(LireParametresServiceMaj().ClePublique, pem);

    // A named file that cannot be read still asks for a signature, which nothing passes.
    EcrireParametre(VALEUR_FICHIER_CLE_PUBLIQUE, Dossier.filePath(QStringLiteral("absente.pub")));
    const TParametresServiceMaj sansFichier = LireParametresServiceMaj();
    // The key still counts as configured although its text could not be read.
    // ChoisirVerification() therefore keeps asking for a signature and does not fall back to
    // accepting https alone.
    EXPECT_TRUE(sansFichier.CleConfiguree);
    // 64 bytes is the length of an Ed25519 signature, so the refusal comes from the key and not
    // from a signature of the wrong size.
    EXPECT_EQ(VerifierSignature(fichier, QByteArray(64, 'x'), sansFichier.ClePublique),
              ResultatSignature::CleIllisible);

    // The text is split at spaces, but a quoted part stays whole: "/usr/bin/apt install" becomes
    // one argument, which gives three elements and not four.
    EcrireParametre(VALEUR_COMMANDE_PAQUETS, QStringLiteral("sudo -n \"/usr/bin/apt install\""));
    EXPECT_EQ(LireParametresServiceMaj().CommandePaquets,
              (QStringList{"sudo", "-n", "/usr/bin/apt install"}));
}

// ------------------------------------------------------------------- installer's check

struct CasVerification {
    const char *Installateur;
    const char *Service;
    // Whether a public key is configured; the key itself plays no part in the choice.
    bool Cle;
    ModeVerification Mode;
};

// No registry or temporary folder is needed here: the choice depends on the arguments alone.
class CheckChoice : public ::testing::TestWithParam<CasVerification>
{
};

// A configured key leads to a signature check whatever the schemes. Without one, both addresses
// must be https, and the remaining combinations give Impossible.
TEST_P(CheckChoice, AccordingToAddressesAndKey)
{
    const CasVerification &cas = GetParam();
    EXPECT_EQ(ChoisirVerification(QUrl(QString::fromLatin1(cas.Installateur)),
                                  QUrl(QString::fromLatin1(cas.Service)), cas.Cle),
              cas.Mode);
}

// One https address is not enough: an https installer announced by an http service gives
// Impossible, and so does the reverse. The case of the scheme does not count, because QUrl
// lower-cases it.
INSTANTIATE_TEST_SUITE_P(
    Cas, CheckChoice,
    ::testing::Values(
        CasVerification{"http://a/Setup", "http://s/soap", true, ModeVerification::Signature},
        CasVerification{"https://a/Setup", "https://s/soap", true, ModeVerification::Signature},
        CasVerification{"https://a/Setup", "https://s/soap", false, ModeVerification::Https},
        CasVerification{"HTTPS://a/Setup", "Https://s/soap", false, ModeVerification::Https},
        CasVerification{"https://a/Setup", "http://s/soap", false, ModeVerification::Impossible},
        CasVerification{"http://a/Setup", "https://s/soap", false, ModeVerification::Impossible},
        CasVerification{"ftp://a/Setup", "https://s/soap", false, ModeVerification::Impossible},
        CasVerification{"", "https://s/soap", false, ModeVerification::Impossible}));

TEST(SignatureAddress, InstallerAddressPlusSig)
{
    EXPECT_EQ(AdresseSignature(QUrl(QStringLiteral("http://a:81/maj/Setup.exe"))),
              QUrl(QStringLiteral("http://a:81/maj/Setup.exe.sig")));
    // The suffix goes at the very end of the address, after the query: "Setup?v=20" becomes
    // "Setup?v=20.sig", not "Setup.sig?v=20". The server has to publish the signature under that
    // address.
    EXPECT_EQ(AdresseSignature(QUrl(QStringLiteral("http://a/Setup?v=20"))),
              QUrl(QStringLiteral("http://a/Setup?v=20.sig")));
}

struct CasSignature {
    const char *Nom;
    bool CleBase64;       // else PEM
    bool SignatureBase64; // else raw bytes
    bool Modifier;        // one byte of the content changed after signing
    ResultatSignature Resultat;
};

void PrintTo(const CasSignature &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class SignatureForms : public ParametresMiseAJour,
                       public ::testing::WithParamInterface<CasSignature>
{
};

TEST_P(SignatureForms, Verification)
{
    const CasSignature &cas = GetParam();
    QByteArray contenu("#!/bin/sh\nexit 0\n");
    // Signed before the possible change below, so the signature matches the original bytes in
    // every case.
    QByteArray signature = Cle.Signer(contenu);
    // The line break copies what command-line base64 tools add at the end; the verification has to
    // accept it.
    if (cas.SignatureBase64)
        signature = signature.toBase64() + "\n";
    // Index 3 is the "b" of "#!/bin/sh", which becomes "#!/Xin/sh". The length stays the same, so
    // the content alone can explain the refusal.
    if (cas.Modifier)
        contenu[3] = 'X';
    const QString fichier = Dossier.filePath(QStringLiteral("installateur"));
    QFile sortie(fichier);
    ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
    sortie.write(contenu);
    // Closed before the verification, which opens the file by its path and must find all the bytes
    // on disk.
    sortie.close();
    EXPECT_EQ(VerifierSignature(fichier, signature,
                                cas.CleBase64 ? Cle.Base64Brute() : Cle.PemPublique()),
              cas.Resultat);
}

// The unchanged cases cover a PEM key with a raw or a base64 signature, and a base64 key with a
// raw one. The two changed cases must give Invalide, not CleIllisible: the key is good and the
// content is not.
INSTANTIATE_TEST_SUITE_P(
    Cas, SignatureForms,
    ::testing::Values(CasSignature{"PemBrute", false, false, false, ResultatSignature::Valide},
                      CasSignature{"PemBase64", false, true, false, ResultatSignature::Valide},
                      CasSignature{"Base64Brute", true, false, false, ResultatSignature::Valide},
                      CasSignature{"PemModifie", false, false, true, ResultatSignature::Invalide},
                      CasSignature{"Base64Modifie", true, true, true, ResultatSignature::Invalide}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

TEST_F(ParametresMiseAJour, RefusedKeys)
{
    const QString fichier = Dossier.filePath(QStringLiteral("vide"));
    QFile(fichier).open(QIODevice::WriteOnly);
    // The signature is valid for the empty file, as the first check shows. The refusals that
    // follow can then come from the key alone.
    const QByteArray signature = Cle.Signer(QByteArray());
    // The empty file is signed; the keys that are not usable Ed25519 keys are refused.
    EXPECT_EQ(VerifierSignature(fichier, signature, Cle.PemPublique()), ResultatSignature::Valide);
    // The size is cast because this variadic OpenSSL function reads a size_t for RSA, and a plain
    // int would not be converted.
    EVP_PKEY *rsa = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(1024));
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, rsa);
    char *donnees = nullptr;
    const QByteArray pemRsa(donnees, BIO_get_mem_data(bio, &donnees));
    BIO_free(bio);
    EVP_PKEY_free(rsa);
    // Different ways of not being a key: "AAAA" decodes to 3 bytes where an Ed25519 key has 32,
    // "?" is not base64, and the first 40 characters of the PEM hold its header line and 13
    // characters of data, with no end line. The key is printed on failure to tell which one
    // passed.
    for (const QByteArray &cle :
         {pemRsa, QByteArray("AAAA"), QByteArray(), QByteArray("?"), Cle.PemPublique().left(40)})
        EXPECT_EQ(VerifierSignature(fichier, signature, cle), ResultatSignature::CleIllisible)
            << cle.constData();
}

// ----------------------------------------------------------------- starting the installer

TEST(InstallerLaunch, Commands)
{
    // The installer receives one text, not separate arguments: the mode, the folder and the
    // process number, with a semicolon after each, the last included.
    EXPECT_EQ(ParametresInstallateur(QStringLiteral("/opt/zebrelais/"), 4242),
              QStringLiteral("silencieux;/opt/zebrelais/;4242;"));

    // The downloaded file is itself the program to run. The package command is not used for this
    // kind of installation, so an empty list is enough.
    const TypeCommandeInstallation programme =
        CommandeInstallation(QStringLiteral("/tmp/d/Setup_x"), TypeInstallation::Fichiers, {});
    EXPECT_EQ(programme.Programme, QStringLiteral("/tmp/d/Setup_x"));
    // The expected text is built with the function checked above, because the folder and the
    // process number change with each run.
    EXPECT_EQ(programme.Arguments,
              QStringList{ParametresInstallateur(platform::DossierExecutable(),
                                                 QCoreApplication::applicationPid())});

    // The first word of the package command becomes the program and the others its arguments, in
    // order; the path of the package comes last.
    const TypeCommandeInstallation paquet =
        CommandeInstallation(QStringLiteral("/tmp/d/Setup_x.deb"), TypeInstallation::Paquet,
                             {"pkexec", "apt-get", "install", "--yes"});
    EXPECT_EQ(paquet.Programme, QStringLiteral("pkexec"));
    EXPECT_EQ(paquet.Arguments, (QStringList{"apt-get", "install", "--yes", "/tmp/d/Setup_x.deb"}));

    // Without a package command there is nothing to run, which an empty Programme expresses. The
    // same answer is given below when the installation is Impossible.
    EXPECT_TRUE(
        CommandeInstallation(QStringLiteral("/tmp/d/Setup_x.deb"), TypeInstallation::Paquet, {})
            .Programme.isEmpty());
    EXPECT_TRUE(
        CommandeInstallation(QStringLiteral("/tmp/d/Setup_x"), TypeInstallation::Impossible, {})
            .Programme.isEmpty());
    // An empty command is answered by false, so a caller that passes on an empty result learns
    // that nothing was started.
    EXPECT_FALSE(LancerInstallateur({}, QString()));
}

// --------------------------------------------------------------------- documents' rules

TEST(LanguageCode, CountryNumber)
{
    // The position in the table is the country number: 0 gives "fr", 1 gives "it". The loop's
    // limit of 8 has to follow the length of this table.
    const char *const attendus[] = {"fr", "it", "be", "ch", "ne", "al", "an", "ar"};
    for (int numero = 0; numero < 8; ++numero)
        EXPECT_EQ(CodeLangue(numero), QString::fromLatin1(attendus[numero])) << numero;
    // The numbers just outside both ends, 8 and -1, give an empty code.
    EXPECT_EQ(CodeLangue(8), QString());
    EXPECT_EQ(CodeLangue(-1), QString());
    // With this number CodeLangue() gives "it".
    EXPECT_EQ(NUMERO_PAYS_DISTRIBUTION, 1);
}

TEST(SoapEnvelope, AnswersRead)
{
    // Without prefixes, and with the answer deeper in the body.
    const TypeReponseSoap sansPrefixe = LireEnveloppeReponse(
        "<Envelope xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body><R><return>"
        "<Reponse xmlns=\"\">&lt;MiseAJour/&gt;</Reponse></return></R></Body></Envelope>");
    EXPECT_TRUE(sansPrefixe.Lisible);
    EXPECT_FALSE(sansPrefixe.Faute);
    // The answer travels as escaped text inside the envelope: "&lt;MiseAJour/&gt;" comes out as
    // "<MiseAJour/>", a document that still has to be parsed on its own.
    EXPECT_EQ(sansPrefixe.Texte, QStringLiteral("<MiseAJour/>"));

    // A round trip: the fault is written by the project's own function and read back. The accent
    // and the angle brackets show that encoding and escaping undo each other.
    const TypeReponseSoap faute =
        LireEnveloppeReponse(EnveloppeFaute(QStringLiteral("Refusé <x>")));
    EXPECT_TRUE(faute.Faute);
    EXPECT_EQ(faute.Texte, QStringLiteral("Refusé <x>"));

    // Well-formed XML is not enough: an error page from a web server has no envelope and must not
    // pass for an answer. The two lines below cover text that is not XML and an empty reply.
    EXPECT_FALSE(LireEnveloppeReponse("<html><body>502</body></html>").Lisible);
    EXPECT_FALSE(LireEnveloppeReponse("pas du xml").Lisible);
    EXPECT_FALSE(LireEnveloppeReponse("").Lisible);
}

} // namespace
