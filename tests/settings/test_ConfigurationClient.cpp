/*
 * Configuration files are built byte by byte, loaded into a client and the global servers table,
 * then saved and compared with expected bytes. TOctets does the writing; FichierVersion14 and
 * FichierCourant lay out the two formats and check offsets as they go. Loading takes a different
 * path for a valid, truncated, wrongly signed or absent file, the last falling back to the
 * registry. ParCreation and ParCle copy the table into plain Serveur values for comparison. The
 * closing tests use a table of their own.
 */
#include "ClientConfigurableEssai.h"
#include "FixtureParametres.h"
#include "settings/ConfigurationClient.h"
#include "settings/Registre.h"
#include "settings/XiServeursIP.h"

#include <QFileInfo>
#include <vector>

namespace
{

// Bytes written one field at a time, little-endian, as the file's tables lay them out.
class TOctets
{
public:
    // Each writer returns the object itself, so fields can be chained in file order.
    TOctets &Octet(quint8 v)
    {
        F.append(char(v));
        return *this;
    }
    // The low byte goes first: 0xFFFE is stored as FE FF.
    TOctets &Mot(quint16 v) { return Octet(v & 0xFF).Octet(v >> 8); }
    TOctets &Mot32(quint32 v) { return Mot(v & 0xFFFF).Mot(v >> 16); }
    TOctets &Zeros(int n)
    {
        F.append(n, '\0');
        return *this;
    }
    // Length byte, then the Windows-1252 bytes, zero-filled to the capacity.
    TOctets &Ansi(const QByteArray &cp1252, int capacite)
    {
        // The text must fit both the capacity and one length byte. "55201" with capacity 255 gives
        // one length byte, 5 characters and 250 zeros, 256 bytes in all.
        Octet(quint8(cp1252.size()));
        F.append(cp1252);
        return Zeros(capacite - int(cp1252.size()));
    }
    // 16-bit length, then the UTF-16 units, zero-filled to the capacity.
    TOctets &Utf16(const QString &texte, int capacite)
    {
        // The length counts UTF-16 units, not bytes. "55201" with capacity 255 takes 2 + 10 + 500
        // = 512 bytes.
        Mot(quint16(texte.size()));
        for (QChar c : texte)
            Mot(c.unicode());
        return Zeros(2 * (capacite - int(texte.size())));
    }
    qsizetype Taille() const { return F.size(); }
    QByteArray F;
};

// A plain copy of a table entry. Its equality is case-sensitive, unlike the table's keys, so
// comparisons also check that spelling was kept.
struct Serveur {
    bool hors;
    quint32 numero;
    QString machine, port, designation;
    bool operator==(const Serveur &) const = default;
};
// GoogleTest finds this by the argument's namespace and uses it to print failed comparisons.
void PrintTo(const Serveur &s, std::ostream *os)
{
    *os << "{" << s.hors << "," << s.numero << "," << s.machine.toStdString() << ","
        << s.port.toStdString() << "," << s.designation.toStdString() << "}";
}

Serveur VersServeur(const TypeServeursIP &s)
{
    return {s.HorsEtablissement, s.NumeroEtablissement, s.NomMachine.Texte(), s.NomPort.Texte(),
            s.Designation.Texte()};
}

// The table in creation order, and in key order.
std::vector<Serveur> ParCreation()
{
    // Copies the entries, so the list remains usable after the global table is recreated.
    std::vector<Serveur> liste;
    for (const auto a : *ServeursIP().IndexCreation())
        liste.push_back(VersServeur(a.Enregistrement));
    return liste;
}
std::vector<Serveur> ParCle()
{
    std::vector<Serveur> liste;
    for (const auto a : *ServeursIP().ParCle())
        liste.push_back(VersServeur(a.Enregistrement));
    return liste;
}

// A format-14 file: ANSI ports and 156-byte entries.
TOctets FichierVersion14()
{
    TOctets o;
    o.Mot(0xFFFE);
    o.Mot(0x010E).Mot(0).Mot(0).Mot(0).Zeros(56); // version 14 (high byte not part of it)
    EXPECT_EQ(o.Taille(), 66);
    o.Octet(0x5A);
    o.Ansi("55201", 255);
    EXPECT_EQ(o.Taille(), 323);
    o.Mot(1);
    o.Ansi("49501", 255);
    EXPECT_EQ(o.Taille(), 581);
    o.Mot32(3);
    EXPECT_EQ(o.Taille(), 585);
    // Offsets are measured from the start of the entry, so the same checks hold for each of the
    // three.
    const auto entree = [&](quint8 hors, quint32 numero, const QByteArray &machine,
                            const QByteArray &port, const QByteArray &designation) {
        const qsizetype debut = o.Taille();
        o.Octet(hors).Zeros(3).Mot32(numero);
        o.Ansi(machine, 60);
        EXPECT_EQ(o.Taille() - debut, 69);
        o.Ansi(port, 32);
        EXPECT_EQ(o.Taille() - debut, 102);
        o.Ansi(designation, 50);
        // Padding up to the entry size: 8 + 61 + 33 + 51 + 3 = 156.
        o.Zeros(3);
        EXPECT_EQ(o.Taille() - debut, 156);
    };
    // The entries are out of key order and mix letter case on purpose: reading must keep this
    // order, while saving must sort them. The byte E8 is è in Windows-1252.
    entree(0, 0, "srv-b", "49500", "Coll\xE8ge B");
    entree(1, 1, "etab1.example", "49510", "etab1.example");
    entree(0, 0, "SRV-A", "49500", "A");
    return o;
}

// The current layout with the given entries (already in key order).
TOctets FichierCourant(quint8 reserve, const QString &udp, quint16 mode, const QString &local,
                       const std::vector<Serveur> &serveurs)
{
    TOctets o;
    o.Mot(0xFFFE);
    // These four numbers must match VersionZeb, because saved files are compared with this one
    // byte for byte.
    o.Mot(20).Mot(0).Mot(1).Mot(11).Zeros(56);
    o.Octet(reserve);
    EXPECT_EQ(o.Taille(), 67);
    o.Utf16(udp, 255);
    EXPECT_EQ(o.Taille(), 579);
    o.Mot(mode);
    EXPECT_EQ(o.Taille(), 581);
    o.Utf16(local, 255);
    EXPECT_EQ(o.Taille(), 1093);
    o.Mot32(quint32(serveurs.size()));
    EXPECT_EQ(o.Taille(), 1097);
    // Entries are written in the order given; nothing is sorted here.
    for (const Serveur &s : serveurs) {
        const qsizetype debut = o.Taille();
        o.Octet(s.hors ? 1 : 0).Zeros(3).Mot32(s.numero);
        o.Utf16(s.machine, 60);
        EXPECT_EQ(o.Taille() - debut, 130);
        o.Utf16(s.port, 32);
        EXPECT_EQ(o.Taille() - debut, 196);
        o.Utf16(s.designation, 50);
        EXPECT_EQ(o.Taille() - debut, 298);
        // Padding up to the entry size: 8 + 122 + 66 + 102 + 2 = 300.
        o.Zeros(2);
    }
    return o;
}

// The first two numbers also appear in CleClient as 20.0, so change both together.
const TypeVersion VersionZeb{{20, 0, 1, 11}, QStringLiteral("ZEB")};
const QString CleClient = QStringLiteral("Software\\Orvane\\ZEB\\20.0\\Client");

class ConfigurationClient : public FixtureParametres
{
protected:
    void SetUp() override
    {
        // Must come first: it redirects the registry to the temporary folder before
        // InitialiserRegistre runs.
        FixtureParametres::SetUp();
        // The servers table and the reserve byte are global and would otherwise carry over from
        // the previous test.
        RecreerServeursIP();
        parametres::DefinirOctetReserveClient(0);
        registre::InitialiserRegistre(VersionZeb, 10);
    }
    QString Fichier() const { return CheminParametres("Client.cfg"); }
    // Writes under the user scope, where the import looks when no configuration file exists.
    void ValeurClient(const QString &nom, const QString &valeur)
    {
        platform::TRegistreStockage(platform::PorteeRegistre::Utilisateur)
            .EcrireChaine(CleClient, nom, valeur);
    }
    TClientEssai client;
};

TEST_F(ConfigurationClient, Version14FileIsReadThenRewrittenInTheCurrentLayout)
{
    EcrireFichier(Fichier(), FichierVersion14().F);
    // This entry must be gone after loading, which shows that the file replaces the table instead
    // of adding to it.
    ServeursIP().Ajouter(TypeServeursIP::Creer(false, 0, "ancien", "1", "avant lecture"));

    ChargerConfigurationClient(client);
    EXPECT_EQ(client.PortUdp, "55201");
    EXPECT_EQ(client.Mode, 1);
    EXPECT_EQ(client.Local, "49501");
    EXPECT_EQ(client.Initialisations, 0);
    EXPECT_EQ(parametres::OctetReserveClient(), 0x5A);
    const std::vector<Serveur> lus = {{false, 0, "srv-b", "49500", QString::fromUtf8("Collège B")},
                                      {true, 1, "etab1.example", "49510", "etab1.example"},
                                      {false, 0, "SRV-A", "49500", "A"}};
    EXPECT_EQ(ParCreation(), lus); // the table was created anew

    ASSERT_TRUE(EnregistrerConfigurationClient(client));
    // Entries in key order: in-establishment first, names without regard to case.
    const TOctets attendu = FichierCourant(0x5A, "55201", 1, "49501", {lus[2], lus[0], lus[1]});
    // The rewritten file grows to 1997 bytes, as each entry now takes 300 bytes instead of 156.
    EXPECT_EQ(attendu.Taille(), 1097 + 3 * 300);
    EXPECT_EQ(LireFichier(Fichier()), attendu.F);
}

TEST_F(ConfigurationClient, CurrentLayoutRoundTripsFromVersion15On)
{
    const std::vector<Serveur> serveurs = {{false, 0, "a", "49500", QString::fromUtf8("Élève")},
                                           {true, 2, "b", "http", "b"}};
    TOctets fichier = FichierCourant(7, "55555", 0, "1234", serveurs);
    // Index 2 is the low byte of the first version word, just after the two signature bytes.
    fichier.F[2] = 15; // version 15.0.1.11 already has the current layout
    EcrireFichier(Fichier(), fichier.F);

    ChargerConfigurationClient(client);
    EXPECT_EQ(client.PortUdp, "55555");
    EXPECT_EQ(client.Local, "1234");
    EXPECT_EQ(parametres::OctetReserveClient(), 7);
    EXPECT_EQ(ParCle(), serveurs);

    ASSERT_TRUE(EnregistrerConfigurationClient(client));
    // The expected file carries version 20 again: saving writes the running version, not the one
    // that was read.
    EXPECT_EQ(LireFichier(Fichier()), FichierCourant(7, "55555", 0, "1234", serveurs).F);
    // Hidden files are listed too, so a temporary file left behind by the save would show up.
    EXPECT_EQ(QDir(Chemin("parametres")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Client.cfg"});
}

TEST_F(ConfigurationClient, TruncatedFileIsDeletedAndPortsReset)
{
    const std::vector<Serveur> serveurs = {{false, 0, "a", "1", "A"}, {false, 0, "b", "2", "B"}};
    const QByteArray complet = FichierCourant(9, "55555", 1, "1234", serveurs).F;
    struct Cas {
        int longueur;
        bool reserveLu;
        size_t entreesLues;
    };
    // Each length cuts a different field. At 66 the header is whole but the reserve byte is
    // missing; 580 falls inside the mode word and 1095 inside the entry count. At 1547 the first
    // entry, ending at 1397, is complete and the second is cut after 150 bytes.
    const Cas cas[] = {{0, false, 0},   {1, false, 0},   {40, false, 0},
                       {66, false, 0},  {300, true, 0},  {580, true, 0},
                       {1000, true, 0}, {1095, true, 0}, {1097 + 450, true, 1}};
    for (const Cas &c : cas) {
        // Loading leaves its results in global state, so the table, the reserve byte and the
        // client are reset for each case.
        RecreerServeursIP();
        parametres::DefinirOctetReserveClient(0);
        client = TClientEssai();
        EcrireFichier(Fichier(), complet.left(c.longueur));

        ChargerConfigurationClient(client);
        EXPECT_FALSE(QFileInfo::exists(Fichier())) << c.longueur;
        EXPECT_EQ(client.Initialisations, 1) << c.longueur;
        // From length 580 on, the file's own port 55555 was complete, yet the reset value wins.
        EXPECT_EQ(client.PortUdp, "55200") << c.longueur;
        EXPECT_EQ(client.Mode, 0) << c.longueur;
        // What was read before the cut is kept: the reserve byte here and the complete entries
        // below.
        EXPECT_EQ(parametres::OctetReserveClient(), c.reserveLu ? 9 : 0) << c.longueur;
        EXPECT_EQ(ServeursIP().Nombre(), c.entreesLues) << c.longueur;
    }
}

TEST_F(ConfigurationClient, OtherSignatureChangesNothing)
{
    TOctets fichier = FichierCourant(9, "55555", 1, "1234", {{false, 0, "a", "1", "A"}});
    // The signature becomes FD FF. Unlike a truncated file, such a file is neither deleted nor
    // replaced by default values.
    fichier.F[0] = char(0xFD);
    EcrireFichier(Fichier(), fichier.F);
    ValeurClient("Serveur 1 AdresseIP", "registre"); // no registry fallback either
    ServeursIP().Ajouter(TypeServeursIP::Creer(false, 0, "garde", "1", ""));

    ChargerConfigurationClient(client);
    // Still the initial value of TClientEssai, not the 55200 of a reset.
    EXPECT_EQ(client.PortUdp, "55000");
    EXPECT_EQ(client.Local, "0");
    EXPECT_EQ(client.Initialisations, 0);
    EXPECT_EQ(parametres::OctetReserveClient(), 0);
    EXPECT_EQ(ParCreation(), (std::vector<Serveur>{{false, 0, "garde", "1", ""}}));
    EXPECT_EQ(LireFichier(Fichier()), fichier.F);
}

TEST_F(ConfigurationClient, OverlongLengthInTheFileIsCutToTheField)
{
    TOctets fichier = FichierCourant(0, "55555", 0, "1", {{false, 0, "abc", "1", "A"}});
    // The first entry starts at 1097, and its flag, padding and number take 8 bytes, so this is
    // the low byte of the name's length. The high byte is 0, which makes the length 200.
    fichier.F[1097 + 8] = char(200); // NomMachine claims 200 characters in a 60-character field
    EcrireFichier(Fichier(), fichier.F);
    ChargerConfigurationClient(client);
    ASSERT_EQ(ServeursIP().Nombre(), 1u);
    // The length is cut to 60: the three letters, then 57 of the zero characters that fill the
    // field.
    EXPECT_EQ(ParCreation()[0].machine, QString("abc") + QString(57, QChar(0)));
    // Fields sit at fixed offsets, so the wrong length does not shift the ones after it.
    EXPECT_EQ(ParCreation()[0].port, "1");
    EXPECT_TRUE(QFileInfo::exists(Fichier()));
}

TEST_F(ConfigurationClient, NoFileAndNoRegistryGivesExactlyTheTwoOutsideEntries)
{
    ChargerConfigurationClient(client);
    EXPECT_EQ(client.Initialisations, 1);
    EXPECT_EQ(client.PortUdp, "55200");
    // The entries for establishments 1 and 2 are created even when there is nothing to put in
    // them.
    EXPECT_EQ(ParCreation(), (std::vector<Serveur>{{true, 1, "", "", ""}, {true, 2, "", "", ""}}));
    EXPECT_FALSE(QFileInfo::exists(Fichier())); // importing writes nothing
}

TEST_F(ConfigurationClient, RegistryImportReadsNumberedServersUntilAnEmptyOne)
{
    ValeurClient("Port UDP Envoi", "55209");
    ValeurClient("Serveur 1 AdresseIP", "srv1");
    ValeurClient("Serveur 1 PortTCP", "49500");
    ValeurClient("Serveur 1 Desc", "Un");
    // Ten characters more than the field holds; the entry is kept with its name cut to 60.
    ValeurClient("Serveur 2 AdresseIP", QString(70, QLatin1Char('x')));
    // A single space counts as empty and ends the numbering, so server 4 is not reached.
    ValeurClient("Serveur 3 AdresseIP", " ");
    ValeurClient("Serveur 4 AdresseIP", "jamais");
    ValeurClient("Parametres Ip Local Fixe", "fixe"); // ignored: a numbered server exists
    // No description is given for this one, so the machine name serves as its designation.
    ValeurClient("Serveur Etab1 AdresseIP", "etab1.example");
    ValeurClient("Serveur Etab1 PortTCP", "49600");

    ChargerConfigurationClient(client);
    // InitialiserPorts sets 55200 and is called once, so the registry port must be applied after
    // it.
    EXPECT_EQ(client.PortUdp, "55209");
    EXPECT_EQ(client.Initialisations, 1);
    EXPECT_EQ(ParCreation(),
              (std::vector<Serveur>{{false, 0, "srv1", "49500", "Un"},
                                    {false, 0, QString(60, QLatin1Char('x')), "", ""},
                                    {true, 1, "etab1.example", "49600", "etab1.example"},
                                    {true, 2, "", "", ""}}));
}

TEST_F(ConfigurationClient, RegistryImportFallsBackToTheFixedLocalAddress)
{
    struct Cas {
        const char *fixe;
        std::vector<Serveur> attendu;
    };
    // A fixed address yields one entry with port 49300 and a set designation; a blank one yields
    // none, leaving just the two outside entries.
    const Cas cas[] = {
        {"10.1.2.3",
         {{false, 0, "10.1.2.3", "49300", "Serveur local"},
          {true, 1, "", "", ""},
          {true, 2, "", "", ""}}},
        {" ", {{true, 1, "", "", ""}, {true, 2, "", "", ""}}},
    };
    for (const Cas &c : cas) {
        RecreerServeursIP();
        // A blank first server means that no numbered server exists, the condition for using the
        // fixed address.
        ValeurClient("Serveur 1 AdresseIP", " ");
        ValeurClient("Parametres Ip Local Fixe", c.fixe);
        ChargerConfigurationClient(client);
        EXPECT_EQ(ParCreation(), c.attendu) << c.fixe;
    }
}

TEST_F(ConfigurationClient, SaveIntoAnImpossibleFolderReportsFailure)
{
    EcrireFichier(Chemin("fichier"), "x");
    // The settings folder now names a regular file, so no file can be created inside it.
    parametres::DefinirDossierParametres(Chemin("fichier"));
    EXPECT_FALSE(EnregistrerConfigurationClient(client));
}

// ---------------------------------------------------------------- servers table

class ServerIpTable : public ::testing::Test
{
protected:
    TXiServeursIP table;
    // Returns the new entry's number, or 0 when the key is already present. The machine name
    // doubles as designation.
    quint32 Ajouter(bool hors, quint32 numero, const char *machine, const char *port)
    {
        return table.Ajouter(TypeServeursIP::Creer(hors, numero, machine, port, machine));
    }
};

TEST_F(ServerIpTable, IndexesCompareWithoutRegardToCase)
{
    Ajouter(false, 0, "b", "1");
    Ajouter(true, 1, "a", "1");
    Ajouter(false, 0, "A", "1");
    Ajouter(false, 0, "C", "1");
    EXPECT_EQ(Ajouter(false, 0, "SRV", "Http"), 5u);
    EXPECT_EQ(Ajouter(false, 0, "srv", "HTTP"), 0u); // same key
    QStringList parNom, parCle;
    for (const auto a : *table.ParNomMachine())
        parNom << a.Enregistrement.NomMachine.Texte();
    for (const auto a : *table.ParCle())
        parCle << a.Enregistrement.NomMachine.Texte();
    // By name, "a" and "A" compare equal and appear in the order they were added. By key, entries
    // inside the establishment come first, so the outside "a" moves to the end.
    EXPECT_EQ(parNom, QStringList({"a", "A", "b", "C", "SRV"}));
    EXPECT_EQ(parCle, QStringList({"A", "b", "C", "SRV", "a"}));
}

TEST_F(ServerIpTable, OutsideEntryIsOverwrittenOrAdded)
{
    Ajouter(false, 0, "interne", "1");
    const quint32 deux = Ajouter(true, 2, "deux", "2");

    // No entry for establishment 1: the one found is establishment 2's, so it is added.
    const quint32 un = table.EnregistrerServeurHorsEtablissement(
        1, TypeServeursIP::Creer(true, 1, "un", "1", "Un"));
    EXPECT_NE(un, 0u);
    EXPECT_EQ(table.Nombre(), 3u);

    // The existing entry is overwritten in place: the same number comes back and the count stays
    // at 3.
    EXPECT_EQ(table.EnregistrerServeurHorsEtablissement(
                  2, TypeServeursIP::Creer(true, 2, "nouveau", "3", "Nouveau")),
              deux);
    EXPECT_EQ(table.Nombre(), 3u);
    EXPECT_EQ(table.Article(deux)->NomMachine.Texte(), "nouveau");
    EXPECT_EQ(table.Article(deux)->NomPort.Texte(), "3");

    // Empty fields overwrite like any others; the entry is blanked, not removed.
    EXPECT_EQ(
        table.EnregistrerServeurHorsEtablissement(1, TypeServeursIP::Creer(true, 1, "", "", "")),
        un);
    EXPECT_EQ(table.Article(un)->NomMachine.Texte(), "");
}

TEST_F(ServerIpTable, FieldsAreCutToTheirCapacity)
{
    // Each text is one character too long for its field: 61 for 60, 33 for 32 and 51 for 50. These
    // capacities are also the field sizes in the file layouts above.
    const TypeServeursIP s =
        TypeServeursIP::Creer(false, 0, QString(61, QLatin1Char('m')),
                              QString(33, QLatin1Char('p')), QString(51, QLatin1Char('d')));
    EXPECT_EQ(s.NomMachine.Texte().size(), 60);
    EXPECT_EQ(s.NomPort.Texte().size(), 32);
    EXPECT_EQ(s.Designation.Texte().size(), 50);
}

} // namespace
