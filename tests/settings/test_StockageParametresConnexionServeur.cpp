/*
 * Checks how the relay server's connection settings travel between a server object and the
 * ParametresConnexionServeur element of the shared settings document. Charger reads the element
 * and calls the server's setters for what it finds; Enregistrer reads the getters, rebuilds the
 * element and writes the file. TServeurEssai stands for the server and simply holds the values,
 * starting from known defaults, so a setting that was not stored can be recognised by its
 * unchanged default. The document is shared with other owners, whose elements have to survive a
 * save.
 */
#include "FixtureParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"

#include <QDomDocument>

namespace
{

// The relay server's settings as the relay server module leaves them before loading.
struct TServeurEssai : IParametresServeurStockables {
    // The two switches start from opposite values, so the tests can turn one on and the other off
    // and see each change.
    bool Morts = false;
    bool Udp = true;
    QString PortUdp = "55300";
    QString PortTcp = "49600";
    QList<TypeParametresClientAContacter> Clients;

    bool DeconnecterClientsMorts() const override { return Morts; }
    void DefinirDeconnecterClientsMorts(bool a) override { Morts = a; }
    bool ActiverUDP() const override { return Udp; }
    void DefinirActiverUDP(bool a) override { Udp = a; }
    QString PortLocalUDP() const override { return PortUdp; }
    void DefinirPortLocalUDP(const QString &a) override { PortUdp = a; }
    QString PortLocalTCP() const override { return PortTcp; }
    void DefinirPortLocalTCP(const QString &a) override { PortTcp = a; }
    QList<TypeParametresClientAContacter> ClientsAContacter() const override { return Clients; }
    void AjouterClientAContacter(const TypeParametresClientAContacter &a) override
    {
        // Entries are neither filtered nor merged here, so the list shows exactly what the storage
        // handed over, in its order.
        Clients.append(a);
    }
};

class StockageParametres : public FixtureParametres
{
protected:
    QString Fichier() const { return CheminParametres("zeb.xcfg"); }

    // Loads a document written by hand into a server with the module's defaults.
    TServeurEssai Charger(const QByteArray &aElement)
    {
        // The element given by the test is wrapped in a declaration and a ROOT element, because a
        // document with another root is not accepted as settings.
        EcrireFichier(Fichier(),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT>" + aElement + "</ROOT>");
        auto document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
        TStockageParametresConnexionServeur stockage(document);
        TServeurEssai serveur;
        stockage.Charger(serveur);
        // The server is returned by value and keeps no tie to the document or the storage, which
        // both end here.
        return serveur;
    }
};

TEST_F(StockageParametres, EmptyDocumentChangesNothing)
{
    // No file has been written at this point, so the document consists of an empty root.
    auto document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
    TStockageParametresConnexionServeur stockage(document);
    TServeurEssai serveur;
    stockage.Charger(serveur);
    // A second untouched server supplies the expected values, so the test follows the defaults if
    // they are changed.
    const TServeurEssai initial;
    EXPECT_EQ(serveur.Morts, initial.Morts);
    EXPECT_EQ(serveur.Udp, initial.Udp);
    EXPECT_EQ(serveur.PortUdp, initial.PortUdp);
    EXPECT_EQ(serveur.PortTcp, initial.PortTcp);
    EXPECT_TRUE(serveur.Clients.isEmpty());
}

TEST_F(StockageParametres, OnlyTheExactLowerCaseWordsCount)
{
    struct Cas {
        QByteArray element;
        bool morts; // starting from false
        bool udp;   // starting from true
    };
    // Each row stores one element only, so the other column also shows that a setting without an
    // element keeps its default. Only "true" turns the first switch on and only "false" turns the
    // second off: "True", "1" and "non" have no such effect. Text in a CDATA section counts like
    // plain text.
    const Cas cas[] = {
        {"<DeconnexionClientsTcpMorts>true</DeconnexionClientsTcpMorts>", true, true},
        {"<DeconnexionClientsTcpMorts>True</DeconnexionClientsTcpMorts>", false, true},
        {"<DeconnexionClientsTcpMorts>1</DeconnexionClientsTcpMorts>", false, true},
        {"<ActivationUDP>false</ActivationUDP>", false, false},
        {"<ActivationUDP>False</ActivationUDP>", false, true},
        {"<ActivationUDP>non</ActivationUDP>", false, true},
        {"<DeconnexionClientsTcpMorts><![CDATA[true]]></DeconnexionClientsTcpMorts>", true, true},
    };
    for (const Cas &c : cas) {
        const TServeurEssai serveur =
            Charger("<ParametresConnexionServeur>" + c.element + "</ParametresConnexionServeur>");
        EXPECT_EQ(serveur.Morts, c.morts) << c.element.data();
        EXPECT_EQ(serveur.Udp, c.udp) << c.element.data();
    }
    // An element without text leaves the setting as it was.
    TServeurEssai serveur;
    // Both values are set to the opposite of the defaults, so falling back to a default for an
    // empty element would be noticed. The cases above cannot show this, since they start from the
    // defaults.
    serveur.Morts = true;
    serveur.Udp = false;
    EcrireFichier(Fichier(), "<ROOT><ParametresConnexionServeur><DeconnexionClientsTcpMorts/>"
                             "<ActivationUDP></ActivationUDP></ParametresConnexionServeur></ROOT>");
    // The storage is a temporary that lives until the end of this statement, long enough for
    // Charger to fill the server.
    TStockageParametresConnexionServeur(
        std::make_shared<TPersistanceParametresApplicatif>(Fichier()))
        .Charger(serveur);
    EXPECT_TRUE(serveur.Morts);
    EXPECT_FALSE(serveur.Udp);
}

TEST_F(StockageParametres, StoredPortsReplaceTheDefaultsUnlessEmpty)
{
    const TServeurEssai remplaces =
        Charger("<ParametresConnexionServeur><PortUDP>55999</PortUDP>"
                "<PortTCP>50123</PortTCP></ParametresConnexionServeur>");
    EXPECT_EQ(remplaces.PortUdp, "55999");
    EXPECT_EQ(remplaces.PortTcp, "50123");

    // Both ways of writing an empty element are covered: <PortUDP/> and <PortTCP></PortTCP>.
    const TServeurEssai gardes = Charger("<ParametresConnexionServeur><PortUDP/><PortTCP></PortTCP>"
                                         "</ParametresConnexionServeur>");
    EXPECT_EQ(gardes.PortUdp, "55300");
    EXPECT_EQ(gardes.PortTcp, "49600");
}

TEST_F(StockageParametres, ClientsToContactAreTruncatedAndIncompleteOnesSkipped)
{
    // The first client exceeds each length limit: 70 characters of NomMachine are cut to 60, 40 of
    // Port to 32 and 50 of Nom to 48.
    const QByteArray longue = QByteArray(70, 'm');
    // Four clients go in and two come out. The second has no Nom and the third an empty one, so
    // both are skipped; the fourth lists its children in another order and is still read, as they
    // are found by name.
    const TServeurEssai serveur = Charger(
        "<ParametresConnexionServeur><ClientsAContacter>"
        "<ClientAContacter><NomMachine>" +
        longue + "</NomMachine><Port>" + QByteArray(40, '9') + "</Port><Nom>" +
        QByteArray(50, 'n') +
        "</Nom></ClientAContacter>"
        "<ClientAContacter><NomMachine>sans-nom</NomMachine><Port>1</Port></ClientAContacter>"
        "<ClientAContacter><NomMachine>vide</NomMachine><Port>1</Port><Nom/></ClientAContacter>"
        "<ClientAContacter><Nom>b</Nom><Port>2</Port><NomMachine>hote-b</NomMachine>"
        "</ClientAContacter>"
        "</ClientsAContacter></ParametresConnexionServeur>");
    // ASSERT stops the test here if the count is wrong, because the lines below index the list.
    ASSERT_EQ(serveur.Clients.size(), 2);
    EXPECT_EQ(serveur.Clients[0].Adresse, QString(60, QLatin1Char('m')));
    EXPECT_EQ(serveur.Clients[0].Port, QString(32, QLatin1Char('9')));
    EXPECT_EQ(serveur.Clients[0].Nom, QString(48, QLatin1Char('n')));
    EXPECT_EQ(serveur.Clients[1], (TypeParametresClientAContacter{"hote-b", "2", "b"}));
}

TEST_F(StockageParametres, SavingTwiceLeavesOneElementAndKeepsOtherOwners)
{
    // An element belonging to another owner is already there and has to come through both saves
    // untouched.
    EcrireFichier(Fichier(),
                  "<ROOT><PARAMETRESSECURITECLIENTSERVEUR>s</PARAMETRESSECURITECLIENTSERVEUR>"
                  "</ROOT>");
    auto document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
    TStockageParametresConnexionServeur stockage(document);
    TServeurEssai serveur;
    stockage.Enregistrer(serveur);
    // Changing one port between the saves shows that the second save replaces the element's
    // content: PortTCP ends as 50000, not 49600.
    serveur.PortTcp = "50000";
    stockage.Enregistrer(serveur);

    // The check goes through a new document, so it sees the file and not the tree still held in
    // memory.
    TPersistanceParametresApplicatif relu(Fichier());
    const QDomElement racine = relu.DocumentElement();
    EXPECT_EQ(racine.elementsByTagName("ParametresConnexionServeur").size(), 1);
    EXPECT_EQ(racine.firstChildElement("PARAMETRESSECURITECLIENTSERVEUR").text(), "s");
    const QDomElement element = racine.firstChildElement("ParametresConnexionServeur");
    QStringList enfants;
    // The children are gathered in document order, so the comparison below checks their order as
    // well as their values.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        enfants << e.tagName() + "=" + e.text();
    // No clients to contact: no "ClientsAContacter" element.
    EXPECT_EQ(enfants, QStringList({"DeconnexionClientsTcpMorts=false", "ActivationUDP=true",
                                    "PortUDP=55300", "PortTCP=50000"}));
}

TEST_F(StockageParametres, SavedSettingsLoadBackIntoAnotherServer)
{
    TServeurEssai serveur;
    serveur.Morts = true;
    serveur.Udp = false;
    serveur.PortUdp = "55111";
    serveur.PortTcp = "49111";
    // Ports are handled as text, so a service name such as "http" has to survive the round trip,
    // as does the accented name.
    serveur.Clients = {{"10.0.0.1", "49600", QString::fromUtf8("Collège")},
                       {"poste.example", "http", "B"}};
    {
        auto document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
        TStockageParametresConnexionServeur(document).Enregistrer(serveur);
    }
    const QByteArray contenu = LireFichier(Fichier());
    EXPECT_TRUE(contenu.contains("<ClientsAContacter>")) << contenu.data();

    auto document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
    // This server starts from the defaults, which differ from all the values saved above, so a
    // setting that was not loaded would show.
    TServeurEssai relu;
    TStockageParametresConnexionServeur(document).Charger(relu);
    EXPECT_TRUE(relu.Morts);
    EXPECT_FALSE(relu.Udp);
    EXPECT_EQ(relu.PortUdp, "55111");
    EXPECT_EQ(relu.PortTcp, "49111");
    EXPECT_EQ(relu.Clients, serveur.Clients);
}

} // namespace
