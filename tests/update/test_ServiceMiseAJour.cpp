// The update service as the relay asks it, against a stand-in SOAP service on loopback: the
// request sent, the offer read from the answer, which offers are shown, which errors are
// shown, and when the service is not asked at all.
#include "EssaiMiseAJour.h"
#include "update/ExceptionsMiseAJour.h"

#include <QTcpServer>

using namespace essaimaj;

namespace
{

// First part of every error text expected below. The wording is spelled out rather than taken from
// the program, so a changed message, accent or line break there makes these tests fail.
const QString ErreurMaj =
    QStringLiteral("Une erreur est survenue pendant la mise à jour du logiciel.");

// Tenter goes through the static MAJAuto, so windows and message boxes are part of what is tested.
// Tests about the request or the offer alone build a TMAJAuto and call DemanderUrlMaj themselves,
// which lets exceptions reach them.
class ServiceMiseAJour : public TEssaiMiseAJour
{
protected:
    // One update attempt towards 20.0.2.0, as the version check makes it.
    bool Tenter(bool aLancement = true)
    {
        return TMajLogicielSW::MAJAuto(true, aLancement, {{20, 0, 2, 0}, QString()},
                                       MajOR_VersionExacte);
    }
    int Demandes() const { return Serveur.NombreRequetes(CheminService); }
};

// ---------------------------------------------------------------------------------- request

struct CasDemande {
    // Becomes the end of the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P, so
    // it must be unique in its suite and hold only letters, digits and underscores.
    const char *Nom;
    const char *CodeAcces;  // setting; nullptr: not set
    const char *EspaceNoms; // setting; nullptr: not set
    const char *CodeAttendu;
    const char *EspaceAttendu;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of CasDemande. Without it a failure would show the raw bytes of the structure.
void PrintTo(const CasDemande &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class RequestSent : public ServiceMiseAJour, public ::testing::WithParamInterface<CasDemande>
{
};

TEST_P(RequestSent, DocumentEnvelopeAndHeaders)
{
    const CasDemande &cas = GetParam();
    // A null pointer leaves the setting unwritten, which is how "Defauts" reaches the program's
    // own constants. Both settings are written before the TMAJAuto is built.
    if (cas.CodeAcces)
        EcrireParametre(majauto::VALEUR_CODE_ACCES, QString::fromLatin1(cas.CodeAcces));
    if (cas.EspaceNoms)
        EcrireParametre(majauto::VALEUR_ESPACE_NOMS, QString::fromLatin1(cas.EspaceNoms));
    // An empty document offers nothing, which is enough here since only the outgoing request is
    // looked at.
    ServiceRepond(QString());

    // The four numbers all differ, so two swapped fields would show: 20 goes to Version, 1 to
    // SousVersion, 0 to Release and 3 to SousRelease.
    TMAJAuto essai(true, {{20, 1, 0, 3}, QString()}, MajOR_VersionExacte, nullptr);
    essai.DemanderUrlMaj();

    // Must be an ASSERT: the next line reads element 0, which does not exist if no request
    // arrived.
    ASSERT_EQ(Serveur.Requetes.size(), 1);
    const TRequeteHttp &requete = Serveur.Requetes[0];
    EXPECT_EQ(requete.Methode, "POST");
    EXPECT_EQ(requete.Chemin, CheminService);
    // The quotes are part of the header's value. It is the same in both cases: setting the
    // namespace to "urn:Essai" changes the operation element in the body but not this header.
    EXPECT_EQ(requete.Entetes.value("soapaction"),
              "\"urn:InfosDynamiques-InfosDynamiquesPort#DemanderURLMiseAJour\"");
    EXPECT_TRUE(requete.Entetes.value("content-type").startsWith("text/xml"));
    // Compared as one text, so the order of the elements and the lack of white space between them
    // count as well as their values.
    EXPECT_EQ(
        DemandeRecue(requete),
        QStringLiteral("<DemandeUrlMaj><Produit>ZEB</Produit><Composant>RELAIS</Composant>"
                       "<Langue>it</Langue><Version>20</Version><SousVersion>1</SousVersion>"
                       "<Release>0</Release><SousRelease>3</SousRelease><MagicKey>%1</MagicKey>"
                       "</DemandeUrlMaj>")
            .arg(QString::fromLatin1(cas.CodeAttendu)));

    QDomDocument enveloppe;
    // The second argument turns on namespace processing. Without it localName() and namespaceURI()
    // would be empty and the checks below would fail on a correct envelope.
    ASSERT_TRUE(enveloppe.setContent(requete.Corps, true));
    // Takes the first child whatever its name, so an envelope with a Header ahead of the Body
    // fails the check on "Body" below.
    const QDomElement corps = enveloppe.documentElement().firstChildElement();
    EXPECT_EQ(enveloppe.documentElement().namespaceURI(),
              QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"));
    EXPECT_EQ(corps.localName(), QStringLiteral("Body"));
    const QDomElement operation = corps.firstChildElement();
    EXPECT_EQ(operation.localName(), QStringLiteral("DemanderURLMiseAJour"));
    EXPECT_EQ(operation.namespaceURI(), QString::fromLatin1(cas.EspaceAttendu));
    // tagName() keeps a prefix if there is one, so this also requires Demande to be written
    // without a prefix inside the prefixed or unprefixed operation.
    EXPECT_EQ(operation.firstChildElement().tagName(), QStringLiteral("Demande"));
}

INSTANTIATE_TEST_SUITE_P(
    Parametres, RequestSent,
    ::testing::Values(CasDemande{"Defauts", nullptr, nullptr, majauto::DEFAUT_CODE_ACCES,
                                 majauto::DEFAUT_ESPACE_NOMS},
                      CasDemande{"Reglages", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "urn:Essai",
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "urn:Essai"}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

TEST_F(ServiceMiseAJour, IncompleteVersionDoesNotContactTheService)
{
    ServiceRepond(QString());
    // Three numbers are accepted by the constructor, which stands outside the try block; the error
    // is expected from DemanderUrlMaj. An exception of another type would escape the catch and be
    // reported by googletest as a failure.
    TMAJAuto essai(true, {{20, 1, 0}, QString()}, MajOR_VersionExacte, nullptr);
    try {
        essai.DemanderUrlMaj();
        FAIL() << "no error raised";
    } catch (const EExceptionCreationXmlDemande &e) {
        EXPECT_EQ(e.Message(),
                  ErreurMaj + QStringLiteral("\r\n\r\nLa demande xml au service web n' pas été "
                                             "créée. \r\nLa version demandée ne comporte pas "
                                             "quatre nombres : 20.1.0"));
    }
    // The error alone does not prove that nothing was sent. The count shows that the version is
    // checked before the service is contacted.
    EXPECT_EQ(Demandes(), 0);
}

// ----------------------------------------------------------------------------------- answer

struct CasReponse {
    const char *Nom;
    const char *Document;
    const char *UrlDetail;
    const char *Url;
    const char *VersionCommerciale;
    const char *Date;
    // An empty list and a list of zeros mean different things: no offer was read, or an offer
    // whose numbers were absent or unreadable.
    QList<quint8> Version; // empty: nothing offered
};

void PrintTo(const CasReponse &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class OfferRead : public ServiceMiseAJour, public ::testing::WithParamInterface<CasReponse>
{
};

TEST_P(OfferRead, OfferFields)
{
    const CasReponse &cas = GetParam();
    ServiceRepond(QString::fromUtf8(cas.Document));
    TMAJAuto essai(true, VersionRelais, MajOR_VersionExacte, nullptr);
    essai.DemanderUrlMaj();
    const TypeOffreMiseAJour &offre = essai.Offre();
    EXPECT_EQ(offre.UrlDetailMAJ, QString::fromUtf8(cas.UrlDetail));
    EXPECT_EQ(offre.UrlMAJ, QString::fromUtf8(cas.Url));
    EXPECT_EQ(offre.VersionCommerciale, QString::fromUtf8(cas.VersionCommerciale));
    EXPECT_EQ(offre.DateMAJ, QString::fromUtf8(cas.Date));
    EXPECT_EQ(offre.Version.Nombres, cas.Version);
}

// An offer always gives four numbers, with 0 for one that is absent or unusable. In
// "NombresIllisibles", "vingt" is no number, 300 exceeds the 255 a quint8 holds and -1 is below
// its range, so the result is {0, 1, 0, 0}; 300 is not wrapped to 44. In "AutreRacine" the URL and
// version are well formed, but the root is not MiseAJour, so every field stays empty.
INSTANTIATE_TEST_SUITE_P(
    Reponses, OfferRead,
    ::testing::Values(
        CasReponse{"Complete",
                   "<MiseAJour><URLDetailMAJ>http://d/notes</URLDetailMAJ><URL>http://d/Setup</URL>"
                   "<VersionCommerciale>ZEB 2012</VersionCommerciale><DateMAJ>12/03/2012</DateMAJ>"
                   "<Version>20</Version><SousVersion>1</SousVersion><Release>2</Release>"
                   "<SousRelease>7</SousRelease></MiseAJour>",
                   "http://d/notes",
                   "http://d/Setup",
                   "ZEB 2012",
                   "12/03/2012",
                   {20, 1, 2, 7}},
        CasReponse{"SansSousRelease",
                   "<MiseAJour><URL>http://d/Setup</URL><Version>20</Version>"
                   "<SousVersion>1</SousVersion><Release>2</Release></MiseAJour>",
                   "",
                   "http://d/Setup",
                   "",
                   "",
                   {20, 1, 2, 0}},
        CasReponse{"NombresIllisibles",
                   "<MiseAJour><Version>vingt</Version><SousVersion>1</SousVersion>"
                   "<Release>300</Release><SousRelease>-1</SousRelease></MiseAJour>",
                   "",
                   "",
                   "",
                   "",
                   {0, 1, 0, 0}},
        CasReponse{"AutreRacine",
                   "<PasDeMiseAJour><URL>http://d/Setup</URL><Version>21</Version>"
                   "</PasDeMiseAJour>",
                   "",
                   "",
                   "",
                   "",
                   {}},
        CasReponse{"Vide", "", "", "", "", "", {}}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

// ------------------------------------------------------------- what the operator is shown

struct CasTentative {
    const char *Nom;
    // Called from the test body with the running fixture, not when the cases are listed, since the
    // server and settings it changes belong to that fixture.
    std::function<void(TEssaiMiseAJour &)> Service; // sets up the stand-in
    bool Lancement;
    int Affichages; // update windows shown
    QString Boite;  // the message box; empty: none
};

void PrintTo(const CasTentative &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class Attempt : public ServiceMiseAJour, public ::testing::WithParamInterface<CasTentative>
{
};

void Repondre(TEssaiMiseAJour &aEssai, const QString &aDocument)
{
    aEssai.ServiceRepond(aDocument);
}

// Sets the HTTP status and the raw body directly, for answers that ServiceRepond is not used for:
// a SOAP fault with status 500, or HTML that is no envelope. The type stays text/xml even for
// HTML, so the header does not give the body away.
void Statut(TEssaiMiseAJour &aEssai, int aStatut, const QByteArray &aCorps)
{
    TReponseHttp reponse;
    reponse.Statut = aStatut;
    reponse.TypeContenu = "text/xml";
    reponse.Corps = aCorps;
    aEssai.Serveur.Routes.insert(CheminService, reponse);
}

// Points the service's address at a port that was just free and is closed again: the
// connection is refused. Answers that address.
QString RendreInjoignable(TEssaiMiseAJour &aEssai)
{
    QTcpServer ferme;
    // Port 0 lets the system pick a free port.
    ferme.listen(QHostAddress::LocalHost, 0);
    // The address is built before close(), because serverPort() answers 0 once the server no
    // longer listens.
    const QString adresse =
        QStringLiteral("http://127.0.0.1:%1/soapInfos.php").arg(ferme.serverPort());
    ferme.close();
    aEssai.EcrireParametre(majauto::VALEUR_ADRESSE_SERVICE, adresse);
    return adresse;
}

TEST_P(Attempt, WindowAndMessages)
{
    const CasTentative &cas = GetParam();
    cas.Service(*this);
    // False is expected in every case, even "VersionSuperieure" where a window opens, because
    // nothing gets installed. The outcomes are told apart by the windows and boxes counted below.
    EXPECT_FALSE(Tenter(cas.Lancement));
    EXPECT_EQ(Fiche.Affichages, cas.Affichages);
    // No expected text means no box at all, not a box with an empty text. If one did appear, its
    // text is added to the failure output.
    if (cas.Boite.isEmpty())
        EXPECT_TRUE(Boites->Textes.isEmpty())
            << Boites->Textes.join(QLatin1Char('|')).toStdString();
    else
        EXPECT_EQ(Boites->Textes, QStringList{cas.Boite});
    // Closing the window with "Fermer" downloads nothing.
    EXPECT_EQ(Serveur.NombreRequetes("/Setup"), 0);
}

// Built from ErreurMaj, so it must stay below it: constants of one source file are initialised in
// the order they are written. The %1 is left for the test to fill with the address.
const QString Injoignable = ErreurMaj + QStringLiteral("\r\n\r\nLe service de mise à jour « %1 » "
                                                       "n'a pas pu être joint.");

// At launch, a SOAP fault and a malformed document are reported, while a refused connection or a
// 404 page passes silently so that starting the relay is not disturbed. "VersionInferieure" also
// stays silent, although ComparedVersions shows MiseAJourNecessaire raising an error for an older
// offer with the same option.
INSTANTIATE_TEST_SUITE_P(
    Cas, Attempt,
    ::testing::Values(
        CasTentative{
            "AutreRacine", [](auto &e) { Repondre(e, QStringLiteral("<Rien/>")); }, false, 0, {}},
        CasTentative{"ReponseVide", [](auto &e) { Repondre(e, QString()); }, false, 0, {}},
        CasTentative{"VersionEgale",
                     [](auto &e) { Repondre(e, DocumentOffre("20.0.1.11", "/Setup")); },
                     false,
                     0,
                     {}},
        CasTentative{"VersionInferieure",
                     [](auto &e) { Repondre(e, DocumentOffre("20.0.1.9", "/Setup")); },
                     false,
                     0,
                     {}},
        CasTentative{"VersionSuperieure",
                     [](auto &e) { Repondre(e, DocumentOffre("20.0.2.0", "/Setup")); },
                     true,
                     1,
                     {}},
        CasTentative{"FauteSoap",
                     [](auto &e) { Statut(e, 500, EnveloppeFaute("Produit inconnu")); }, true, 0,
                     ErreurMaj + QStringLiteral("\r\n\r\nMessage du serveur : Produit inconnu")},
        CasTentative{"ReponseMalFormee",
                     [](auto &e) { Repondre(e, QStringLiteral("<MiseAJour><URL>")); }, true, 0,
                     ErreurMaj + QStringLiteral("\r\nLa réponse xml n'est pas valide. ")},
        CasTentative{"PasUnServiceSoapAuLancement",
                     [](auto &e) { Statut(e, 404, "<html>absent</html>"); },
                     true,
                     0,
                     {}},
        CasTentative{"InjoignableAuLancement", [](auto &e) { RendreInjoignable(e); }, true, 0, {}}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

// Asked by the operator rather than by the version check, a service that cannot be reached
// is reported, with its address.
TEST_F(ServiceMiseAJour, UnreachableIsReportedToTheOperator)
{
    const QString adresse = RendreInjoignable(*this);
    EXPECT_FALSE(Tenter(false));
    EXPECT_EQ(Boites->Textes, QStringList{Injoignable.arg(adresse)});

    // The list gathers boxes from one attempt to the next; without this the second comparison
    // would find two texts.
    Boites->Textes.clear();
    // Status 200 with a body that is not SOAP gets the same message as a refused connection, so a
    // successful HTTP exchange does not count as reaching the service.
    Statut(*this, 200, "<html>pas du SOAP</html>");
    // The setting still holds the closed port from RendreInjoignable and must point at the test
    // server again, or the HTML answer would never be requested.
    EcrireParametre(majauto::VALEUR_ADRESSE_SERVICE,
                    Serveur.Adresse(QString::fromLatin1(CheminService)));
    EXPECT_FALSE(Tenter(false));
    EXPECT_EQ(Boites->Textes,
              QStringList{Injoignable.arg(Serveur.Adresse(QString::fromLatin1(CheminService)))});
}

TEST_F(ServiceMiseAJour, OfferWindow)
{
    ServiceRepond(DocumentOffre("20.0.2.0", "/Setup"));
    EXPECT_FALSE(Tenter());
    const TypeEtatFicheMAJAuto &etat = Fiche.EtatAffiche;
    EXPECT_EQ(etat.Titre, QStringLiteral("Mise à jour automatique"));
    EXPECT_EQ(etat.TexteVersion,
              QStringLiteral("Nouvelle mise à jour disponible : ZEB 2012  0.2.0"));
    EXPECT_EQ(etat.TexteDate, QStringLiteral("Une nouvelle mise à jour est disponible depuis le "
                                             "12/03/2012 sur le site internet d'Orvane."));
    EXPECT_TRUE(etat.LienVisible);
    EXPECT_EQ(etat.TexteBoutonPrincipal, QStringLiteral("Télécharger la mise à jour"));
    EXPECT_EQ(etat.TexteBoutonSecondaire, QStringLiteral("Fermer"));
    // The window is closed without downloading, so the progress text and gauge are still hidden
    // and at their starting value.
    EXPECT_FALSE(etat.ProgressionVisible);
    EXPECT_FALSE(etat.JaugeVisible);
    EXPECT_EQ(etat.Jauge, 0);
}

// -------------------------------------------------------------------- versions and options

struct CasVersions {
    const char *Nom;
    const char *Offerte; // nullptr: the answer offers nothing
    TypeMajOptionsRecherche Options;
    // Three outcomes in one number: the test compares the returned value for 0 and 1, and expects
    // an exception for -1.
    int Resultat; // 1 needed, 0 not needed, -1 raises EExceptionControleVersionNonProduite
};

void PrintTo(const CasVersions &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class ComparedVersions : public ServiceMiseAJour, public ::testing::WithParamInterface<CasVersions>
{
};

TEST_P(ComparedVersions, UpdateNeeded)
{
    const CasVersions &cas = GetParam();
    ServiceRepond(cas.Offerte ? DocumentOffre(QString::fromLatin1(cas.Offerte), "/Setup")
                              : QString());
    TMAJAuto essai(true, VersionRelais, cas.Options, nullptr);
    // Must come first, since MiseAJourNecessaire judges the offer that this call reads from the
    // answer.
    essai.DemanderUrlMaj();
    if (cas.Resultat >= 0) {
        EXPECT_EQ(essai.MiseAJourNecessaire(), cas.Resultat == 1);
        return;
    }
    try {
        essai.MiseAJourNecessaire();
        FAIL() << "no error raised";
    } catch (const EExceptionControleVersionNonProduite &e) {
        EXPECT_EQ(e.Message(),
                  ErreurMaj + QStringLiteral("\r\n\r\nProbleme de contrôle de version avant "
                                             "Mise à Jour du logiciel\r\nVous executez une "
                                             "version qui n'a pas été produite ! ( 20.0.1.11 ) "));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ComparedVersions,
    ::testing::Values(
        CasVersions{"RienOffert", nullptr, MajOR_VersionExacte, 0},
        CasVersions{"EgaleExacte", "20.0.1.11", MajOR_VersionExacte, 0},
        CasVersions{"EgaleSuperieure", "20.0.1.11", MajOR_VersionSuperieure, 0},
        CasVersions{"EgaleSansOption", "20.0.1.11", {}, -1},
        CasVersions{"Superieure", "20.0.1.12", MajOR_VersionExacte, 1},
        CasVersions{"SuperieureSurLePremierNombre", "21.0.0.0", MajOR_VersionSuperieure, 1},
        CasVersions{"Inferieure", "20.0.1.10", MajOR_VersionExacte, -1},
        CasVersions{"InferieureSurLePremierNombre", "19.9.9.99", MajOR_VersionSuperieure, -1}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

// -------------------------------------------------------------- when the service is not asked

struct CasContact {
    const char *Nom;
    const char *Switch; // "MAJ Automatique"; nullptr: missing
    bool Distant;       // the program on a network file system
    bool Lancement;
    bool Fenetre; // a window can be shown
    bool Contacte;
};

void PrintTo(const CasContact &aCas, std::ostream *aFlux)
{
    *aFlux << aCas.Nom;
}

class ServiceContact : public ServiceMiseAJour, public ::testing::WithParamInterface<CasContact>
{
};

TEST_P(ServiceContact, AccordingToSettingsAndLocation)
{
    const CasContact &cas = GetParam();
    // Nothing is offered, so a contact can only be seen in the request count; no window or box is
    // expected even when the service is asked.
    ServiceRepond(QString());
    if (cas.Switch)
        registre::EcrireValeurSession(QStringLiteral("MAJ Automatique"),
                                      QString::fromLatin1(cas.Switch));
    DisqueDistant = cas.Distant;
    // Without a factory no window can be created, which is how a relay without a screen is
    // represented.
    if (!cas.Fenetre)
        TMajLogicielSW::DefinirFabriqueFiche(nullptr);
    EXPECT_FALSE(Tenter(cas.Lancement));
    EXPECT_EQ(Demandes(), cas.Contacte ? 1 : 0);
    EXPECT_TRUE(Boites->Textes.isEmpty());
}

// Of the values tried, only "0" turns the check off; an absent or unexpected value leaves it on.
// The operator's own request overrides "0", but not the network disk, which prevents contact in
// both cases. With no window available the service is not asked even when the switch is "1".
INSTANTIATE_TEST_SUITE_P(
    Cas, ServiceContact,
    ::testing::Values(CasContact{"ReglageAbsent", nullptr, false, true, true, true},
                      CasContact{"ReglageActif", "1", false, true, true, true},
                      CasContact{"ReglageInattendu", "oui", false, true, true, true},
                      CasContact{"ReglageInactif", "0", false, true, true, false},
                      CasContact{"InactifMaisDemandeParLOperateur", "0", false, false, true, true},
                      CasContact{"DisqueDistant", "1", true, true, true, false},
                      CasContact{"DisqueDistantDemandeParLOperateur", "1", true, false, true,
                                 false},
                      CasContact{"SansEcran", "1", false, true, false, false}),
    [](const auto &aInfo) { return std::string(aInfo.param.Nom); });

TEST_F(ServiceMiseAJour, WithoutPermissionNothingIsAsked)
{
    // A newer version is on offer, so only the refused permission can explain that no request is
    // made. The launch flag is false as well, which shows that an operator's request does not
    // override the permission.
    ServiceRepond(DocumentOffre("20.0.2.0", "/Setup"));
    EXPECT_FALSE(
        TMajLogicielSW::MAJAuto(false, false, {{20, 0, 2, 0}, QString()}, MajOR_VersionExacte));
    EXPECT_EQ(Demandes(), 0);
}

} // namespace
