/*
 * Lets the update code run from request to installer against local replacements. TEssaiMiseAJour
 * redirects process-wide state in SetUp (registry folders, TMPDIR, message boxes, hooks) and
 * undoes it in TearDown, so tests using it must not run at the same time in one process. A test
 * sets the service's answer with ServiceRepond and the files with Publier, signed by the TCleEssai
 * whose public half SetUp has stored in the registry. When the update code asks for a window it
 * gets a TFicheEssai, which drives the controller as TScenarioFiche says and records what it saw
 * there for the test to check.
 */
#pragma once
// What the update's tests share: a relay at 20.0.1.11, registry stores in a temporary
// folder, the update service's settings pointing at a stand-in on loopback, a signing key
// made by the test, a stand-in update window that follows a script, and a recorder of the
// message boxes shown.
#include "BoiteMessageEssai.h"
#include "ServeurHttpEssai.h"
#include "TestHelpers.h"
#include "platform/RegistreStockage.h"
#include "settings/Registre.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "update/Const_MiseAJour.h"
#include "update/ControleurMAJAuto.h"
#include "update/I_FicheMAJAuto.h"
#include "update/MajLogicielSW.h"
#include "update/ParametresMiseAJour.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace essaimaj
{

// Used both for the address written in the settings and for the route the server answers, so the
// two cannot drift apart.
inline const QByteArray CheminService = "/services/soapInfos.php";

// Stands for the running application in the extension dictionary. Its version is the same as
// VersionRelais in the fixture, and the two have to be changed together.
struct TInformationApplicationEssai : IInformationApplication {
    QString CodeProduit() const override { return QStringLiteral("ZEB"); }
    QString NomApplication() const override { return QStringLiteral("Relais ZEB"); }
    QString NomCourt() const override { return QStringLiteral("RELAIS"); }
    TypeVersion Version() const override { return {{20, 0, 1, 11}, QStringLiteral("ZEB")}; }
    QString VersionFormatee(const QString &, int) const override { return QStringLiteral("?"); }
};

// An Ed25519 key pair made for one test.
class TCleEssai
{
public:
    // The key is generated in memory and never written to disk. This object owns it and frees it
    // in the destructor.
    TCleEssai() : FCle(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~TCleEssai() { EVP_PKEY_free(FCle); }
    // Copying is forbidden because two objects holding the same pointer would free the key twice.
    TCleEssai(const TCleEssai &) = delete;
    TCleEssai &operator=(const TCleEssai &) = delete;

    QByteArray PemPublique() const
    {
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, FCle);
        char *donnees = nullptr;
        // This gives a pointer into the BIO's own buffer and not a copy. The bytes therefore have
        // to be copied into the QByteArray before BIO_free.
        const long taille = BIO_get_mem_data(bio, &donnees);
        QByteArray pem(donnees, taille);
        BIO_free(bio);
        return pem;
    }
    QByteArray Base64Brute() const
    {
        // A raw Ed25519 public key is 32 bytes long, which makes 44 characters in Base64. taille
        // holds the buffer's size on entry and the length written on return.
        unsigned char brute[32];
        size_t taille = sizeof brute;
        EVP_PKEY_get_raw_public_key(FCle, brute, &taille);
        return QByteArray(reinterpret_cast<const char *>(brute), int(taille)).toBase64();
    }
    QByteArray Signer(const QByteArray &aDonnees) const
    {
        EVP_MD_CTX *contexte = EVP_MD_CTX_new();
        // An Ed25519 signature is 64 bytes. The buffer is allocated at that size first, because
        // EVP_DigestSign writes into it and takes its capacity from taille.
        QByteArray signature(64, '\0');
        size_t taille = size_t(signature.size());
        // No digest is named, because Ed25519 does its own hashing and OpenSSL refuses one here.
        // For the same reason the data is signed in a single call and not fed in pieces.
        EVP_DigestSignInit(contexte, nullptr, nullptr, nullptr, FCle);
        EVP_DigestSign(contexte, reinterpret_cast<unsigned char *>(signature.data()), &taille,
                       reinterpret_cast<const unsigned char *>(aDonnees.constData()),
                       size_t(aDonnees.size()));
        EVP_MD_CTX_free(contexte);
        // taille now holds the length really written, so the result is cut to it.
        return signature.left(qsizetype(taille));
    }

private:
    EVP_PKEY *FCle;
};

// The service's answer envelope carrying aReponse as the text of "Reponse".
inline QByteArray EnveloppeReponse(const QString &aReponse)
{
    QByteArray corps;
    QXmlStreamWriter xml(&corps);
    xml.writeStartDocument();
    const QString soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    // Declaring the prefix before the first element makes the writer use "SOAP-ENV" for it and not
    // a generated prefix.
    xml.writeNamespace(soap, QStringLiteral("SOAP-ENV"));
    xml.writeStartElement(soap, QStringLiteral("Envelope"));
    xml.writeStartElement(soap, QStringLiteral("Body"));
    xml.writeStartElement(QStringLiteral("urn:InfosDynamiques"),
                          QStringLiteral("DemanderURLMiseAJourResponse"));
    xml.writeStartElement(QStringLiteral("return"));
    // The writer escapes the text, so an offer document passed here travels as plain characters
    // inside "Reponse" and not as child elements. The receiver has to parse it a second time.
    xml.writeTextElement(QStringLiteral("Reponse"), aReponse);
    // Closes all the elements still open, which is why there are no writeEndElement calls.
    xml.writeEndDocument();
    return corps;
}

inline QByteArray EnveloppeFaute(const QString &aMessage)
{
    // Built by hand, so the message has to be escaped here: a "<" or "&" in it would otherwise
    // break the envelope.
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
           aMessage.toHtmlEscaped().toUtf8() +
           "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// An offer document "MiseAJour" of a version, whose installer is at aUrl.
inline QString DocumentOffre(const QString &aVersion, const QString &aUrl,
                             const QString &aDetail = QStringLiteral("http://exemple.fr/notes"))
{
    const QStringList n = aVersion.split(QLatin1Char('.'));
    // The texts go through one arg() call that replaces the markers in a single pass, so a "%2"
    // inside an address is not taken for a marker.
    return QStringLiteral("<MiseAJour><URLDetailMAJ>%1</URLDetailMAJ><URL>%2</URL>"
                          "<VersionCommerciale>ZEB 2012</VersionCommerciale>"
                          "<DateMAJ>12/03/2012</DateMAJ><Version>%3</Version>"
                          "<SousVersion>%4</SousVersion><Release>%5</Release>"
                          "<SousRelease>%6</SousRelease></MiseAJour>")
        .arg(aDetail.toHtmlEscaped(), aUrl.toHtmlEscaped(), n.value(0), n.value(1), n.value(2),
             n.value(3));
}

// The text of "Demande" in a request envelope the stand-in received.
inline QString DemandeRecue(const TRequeteHttp &aRequete)
{
    QDomDocument document;
    document.setContent(aRequete.Corps, true);
    // An element of this name may also wrap another one, and its text() would then join all the
    // texts below it. The first one without child elements is the one wanted.
    const QDomNodeList demandes = document.elementsByTagName(QStringLiteral("Demande"));
    for (int i = 0; i < demandes.size(); ++i)
        if (demandes.at(i).toElement().firstChildElement().isNull())
            return demandes.at(i).toElement().text();
    // Reached when the body is not readable XML or has no such element, so the caller sees an
    // empty text and not a failure.
    return QString();
}

// What the stand-in window did and saw.
struct TScenarioFiche {
    // When shown: click "Télécharger la mise à jour", or else "Fermer".
    bool Telecharger = false;
    // Once downloaded: click "Installer la mise à jour", or else "Fermer".
    bool Installer = false;
    bool AnnulerPendantTelechargement = false; // click "Annuler" at the first progress
    // Stays at zero when the update code decides not to open a window, which a test can check.
    int Affichages = 0;
    // A snapshot taken just after the window is shown, before any click. EtatFinal is taken once
    // the controller has closed.
    TypeEtatFicheMAJAuto EtatAffiche;
    TypeEtatFicheMAJAuto EtatFinal;
    QList<int> Evenements; // 1034 to 1037, in order
    QList<int> Jauges;     // the gauge after each 1037
};

class TFicheEssai : public IFicheMAJAuto
{
public:
    // Both are kept by reference. The scenario belongs to the fixture, so what is recorded can
    // still be read after this window has been destroyed.
    TFicheEssai(TControleurMAJAuto &aControleur, TScenarioFiche &aScenario)
        : FControleur(aControleur), FScenario(aScenario)
    {
    }
    bool AfficherModal() override
    {
        TControleurMAJAuto &c = FControleur;
        TScenarioFiche &s = FScenario;
        ++s.Affichages;
        // The controller is shown before its state is read, as a real window would do.
        c.Montrer();
        s.EtatAffiche = c.Etat();
        // Recorded as they come; the operator's clicks wait for the notification to end.
        QObject::connect(&c, &TControleurMAJAuto::DebutTelechargement, &c,
                         [&s] { s.Evenements << majauto::EVENEMENT_DEBUT_TELECHARGEMENT; });
        QObject::connect(&c, &TControleurMAJAuto::EchecTelechargement, &c,
                         [&s] { s.Evenements << majauto::EVENEMENT_ECHEC_TELECHARGEMENT; });
        QObject::connect(&c, &TControleurMAJAuto::ProgressionTelechargement, &c, [&c, &s] {
            s.Evenements << majauto::EVENEMENT_PROGRESSION;
            // Read during the notification itself, so Jauges gets one value for each progress
            // event, in the same order.
            s.Jauges << c.Etat().Jauge;
            if (s.AnnulerPendantTelechargement)
                QTimer::singleShot(0, &c, [&c] { c.CliquerBoutonSecondaire(); });
        });
        QObject::connect(&c, &TControleurMAJAuto::FinTelechargement, &c, [&c, &s] {
            s.Evenements << majauto::EVENEMENT_FIN_TELECHARGEMENT;
            // The controller is the timer's context object, so the click is dropped if the
            // controller is destroyed before its turn comes.
            QTimer::singleShot(0, &c, [&c, &s] {
                if (s.Installer)
                    c.CliquerBoutonPrincipal();
                else
                    c.CliquerBoutonSecondaire();
            });
        });
        // The first click comes after all four connections are made, so the start of the download
        // cannot be missed. Without a download, the secondary button closes the window at once.
        if (s.Telecharger)
            c.CliquerBoutonPrincipal();
        else
            c.CliquerBoutonSecondaire();
        // Returning before the controller has closed would end the modal window too early. EXPECT
        // is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(zebtest::AttendreQue([&c] { return c.Ferme(); }));
        // Let the queued notifications arrive before the window is gone.
        QCoreApplication::processEvents();
        s.EtatFinal = c.Etat();
        return c.Acceptee();
    }

private:
    TControleurMAJAuto &FControleur;
    TScenarioFiche &FScenario;
};

// The relay, its registry stores, the stand-in service and window.
class TEssaiMiseAJour : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The folders are redirected before the registry is initialised, and the settings are
        // written after that, so nothing reaches the machine's real stores.
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine,
                                         Dossier.filePath(QStringLiteral("machine")));
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur,
                                         Dossier.filePath(QStringLiteral("utilisateur")));
        registre::InitialiserRegistre(VersionRelais, 10);
        // Downloads go under the test's own temporary folder, which the test can inspect.
        FTmpdir = qgetenv("TMPDIR");
        // The folder has to exist before TMPDIR names it, since temporary files are created in it
        // directly.
        QDir().mkpath(Temporaire());
        qputenv("TMPDIR", QFile::encodeName(Temporaire()));
        TSingletonDictionnaireExtensions::AjouterExtension(
            guids::IInformationApplication, std::make_shared<TInformationApplicationEssai>());
        platform::InstallerBoiteMessage(Boites);
        // The lambda reads the member at each call, so a test can change DisqueDistant after
        // SetUp.
        majauto::DefinirTestDisqueDistant([this](const QString &) { return DisqueDistant; });
        // Each window made is tied to this fixture's scenario. The hook captures this, so it must
        // not outlive the test.
        TMajLogicielSW::DefinirFabriqueFiche([this](TControleurMAJAuto &aControleur) {
            return std::make_unique<TFicheEssai>(aControleur, Fiche);
        });
        // The full address is asked of the server, so no port is fixed in the test.
        EcrireParametre(majauto::VALEUR_ADRESSE_SERVICE,
                        Serveur.Adresse(QString::fromLatin1(CheminService)));
        EcrireParametre(majauto::VALEUR_CLE_PUBLIQUE, QString::fromLatin1(Cle.PemPublique()));
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they are removed before it is destroyed.
        // SetUp does not install the automatic update one, but a test may, and it is cleared here
        // for all of them.
        TMajLogicielSW::DefinirFabriqueFiche(nullptr);
        majauto::DefinirTestDisqueDistant(nullptr);
        majauto::DefinirSurChangementMiseAJourAutomatique(nullptr);
        platform::InstallerBoiteMessage(nullptr);
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IInformationApplication);
        // The registry is released while its folders are still the redirected ones, in the reverse
        // order of SetUp.
        registre::LibererRegistre();
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, QString());
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur, QString());
        // isNull and not isEmpty: qgetenv gives a null array when the variable did not exist, and
        // an empty one when it was set to nothing. Each case is put back as it was.
        if (FTmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FTmpdir);
    }

    QString Temporaire() const { return Dossier.filePath(QStringLiteral("tmp")); }
    // What the downloads left in the temporary folder.
    QStringList Restes() const
    {
        // Hidden entries and subfolders are included, so an empty result means that not even an
        // empty folder was left behind.
        QStringList restes;
        QDirIterator it(Temporaire(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            restes << it.next();
        return restes;
    }

    void EcrireParametre(const char *aNom, const QString &aValeur)
    {
        // Written at machine scope through the same storage class as the product's registry, under
        // the service's settings key.
        platform::TRegistreStockage(platform::PorteeRegistre::Machine)
            .EcrireChaine(QString::fromLatin1(majauto::CLE_PARAMETRES_SERVICE),
                          QString::fromLatin1(aNom), aValeur);
    }
    // The stand-in service answers aDocument (the text of "Reponse").
    void ServiceRepond(const QString &aDocument)
    {
        TReponseHttp reponse;
        reponse.TypeContenu = "text/xml; charset=utf-8";
        reponse.Corps = EnveloppeReponse(aDocument);
        Serveur.Routes.insert(CheminService, reponse);
    }
    // Publishes a file and, when given, its signature.
    void Publier(const QByteArray &aChemin, const QByteArray &aContenu,
                 const QByteArray &aSignature = QByteArray())
    {
        TReponseHttp fichier;
        fichier.Corps = aContenu;
        Serveur.Routes.insert(aChemin, fichier);
        // A null signature means that no ".sig" route exists at all, while an empty but non-null
        // one is published as an empty file. For "/maj.exe" the signature is served at
        // "/maj.exe.sig".
        if (!aSignature.isNull()) {
            TReponseHttp signature;
            signature.Corps = aSignature;
            Serveur.Routes.insert(aChemin + ".sig", signature);
        }
    }
    QString Adresse(const QByteArray &aChemin) const
    {
        return Serveur.Adresse(QString::fromLatin1(aChemin));
    }

    const TypeVersion VersionRelais{{20, 0, 1, 11}, QStringLiteral("ZEB")};
    QTemporaryDir Dossier;
    TServeurHttpEssai Serveur;
    TCleEssai Cle;
    TScenarioFiche Fiche;
    // Shared with the platform layer, which shows its boxes through this object while the test
    // reads them here.
    std::shared_ptr<zebtest::TBoiteMessageEssai> Boites =
        std::make_shared<zebtest::TBoiteMessageEssai>();
    // The answer given to the remote disk question. It is false unless a test sets it.
    bool DisqueDistant = false;

private:
    // The value TMPDIR had before SetUp, kept for TearDown.
    QByteArray FTmpdir;
};

} // namespace essaimaj
