// Trace files: simple named traces, the network traces, and the dump writer.
#include "journal/CustomTracable.h"
#include "journal/FormatTrace.h"
#include "journal/TraceSimple.h"
#include "journal/TracesReseau.h"
#include "platform/Environnement.h"
#include "platform/RegistreStockage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Yields the same empty array for an empty file and for one that cannot be opened, so the tests
// about absence ask QFile::exists as well.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file ending in CRLF splits into one empty piece too many, which is dropped: "a\r\nb\r\n" gives
// two lines, not three. A missing file gives an empty list, which lets a case expect that nothing
// was written.
QStringList Lignes(const QString &chemin)
{
    QString texte = QString::fromUtf8(Lire(chemin));
    QStringList lignes = texte.split(QStringLiteral("\r\n"));
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    return lignes;
}

// The stamp is 26 characters long: 10 for the date, a space, 12 for the time with milliseconds, 3
// for " : ". The mid(26) calls below depend on that length to reach the text.
const QRegularExpression
    Horodatage(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}:\\d{3} : "));

// ---- The network traces ----

class TracesReseau : public ::testing::Test
{
protected:
    // Moves the machine registry into the temporary folder, so that a level written by a test
    // stays apart from the real settings and from the other tests.
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine,
                                         FDossier.filePath("registre"));
    }
    // The traces are found by name and outlive the test body. Left in place, they would be kept by
    // the next initialisation, and the following test would see the old level and the old path.
    // Deleting a null pointer does nothing, so a test that failed early is fine too.
    void TearDown() override
    {
        delete TTraceSimple::Trouver(journal::NomTraceReseau);
        delete TTraceSimple::Trouver(journal::NomTraceTempsTransfertFlux);
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, QString());
    }
    // The expected path is the temporary folder, then the name of the running executable, then the
    // ending, such as ".Reseau.traces".
    QString Fichier(const char *extension) const
    {
        return FDossier.filePath(platform::NomExecutable() + QLatin1String(extension));
    }
    // Removed with the fixture, after TearDown has destroyed the traces that write into it.
    QTemporaryDir FDossier;
};

// With no level in the registry both traces exist but stay at level 0, so lines of level 1 are
// dropped and no file is made.
TEST_F(TracesReseau, WithoutValueNoFile)
{
    journal::InitialiserTracesReseau(FDossier.path());
    TTraceSimple *reseau = TTraceSimple::Trouver("Reseau");
    ASSERT_NE(reseau, nullptr);
    EXPECT_EQ(reseau->Niveau(), 0);
    EXPECT_EQ(reseau->NomFichier(), Fichier(".Reseau.traces"));
    ASSERT_NE(TTraceSimple::Trouver("TraceTempsTransfertFlux"), nullptr);
    TTraceSimple::Tracer("Reseau", "TCommunicationTcpServeur.ConnexionSocket () --->", 1);
    TTraceSimple::Tracer("TraceTempsTransfertFlux", "x", 1);
    EXPECT_FALSE(QFile::exists(Fichier(".Reseau.traces")));
    EXPECT_FALSE(QFile::exists(Fichier(".TempsTransfertFlux.traces")));
    // A second initialisation keeps the existing traces.
    journal::InitialiserTracesReseau(FDossier.path());
    // Compares the pointers: the same object must still be registered, not an equal one made anew.
    EXPECT_EQ(TTraceSimple::Trouver("Reseau"), reseau);
}

TEST_F(TracesReseau, LevelTwoFromTheRegistry)
{
    platform::TRegistreStockage registre(platform::PorteeRegistre::Machine);
    // Has to be written before the initialisation, which takes the level from it.
    ASSERT_TRUE(registre.EcrireEntier32("Software\\Orvane\\Traces", "Reseau", 2));
    journal::InitialiserTracesReseau(FDossier.path());
    EXPECT_EQ(TTraceSimple::Trouver("Reseau")->Niveau(), 2);

    // Level 9 is above the level 2 of the trace, so this line must not reach the file.
    TTraceSimple::FormatterEtTracer("Reseau",
                                    "TCommunicationIp(%x, %s/#%d).EnvoyerOrdre (Ordre : %s)",
                                    {0x1A2B, "TCP", 3, "CM_ENVOYER_MESSAGE"}, 9);
    // The limit is inclusive: a line of level 2 passes in a trace of level 2.
    TTraceSimple::FormatterEtTracer(
        "Reseau", "Connexion tcp acceptée (cnx #%d, adresse:%d.%d.%d.%d)", {7, 127, 0, 0, 1}, 2);

    const QByteArray octets = Lire(Fichier(".Reseau.traces"));
    ASSERT_FALSE(octets.startsWith("\xEF\xBB\xBF")); // no byte order mark
    const QStringList lignes = Lignes(Fichier(".Reseau.traces"));
    // The activation line and the connection line; the line of level 9 is missing.
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(Horodatage.match(lignes[0]).hasMatch()) << lignes[0].toStdString();
    EXPECT_EQ(lignes[0].mid(26), QStringLiteral("Trace activée (2)."));
    // The literal is cut after \xA9 because the following "e" is a hexadecimal digit and would be
    // taken into the escape.
    EXPECT_TRUE(octets.contains("Trace activ\xC3\xA9"
                                "e (2).\r\n"));
    EXPECT_EQ(lignes[1].mid(26),
              QStringLiteral("Connexion tcp acceptée (cnx #7, adresse:127.0.0.1)"));
    EXPECT_FALSE(octets.contains("EnvoyerOrdre"));
    EXPECT_FALSE(QFile::exists(Fichier(".TempsTransfertFlux.traces")));
}

// ---- TTraceSimple ----

class TraceSimple : public ::testing::Test
{
protected:
    QString Chemin(const QString &nom) const { return FDossier.filePath(nom); }
    QTemporaryDir FDossier;
};

// One row of the table: the operations played in order on a new trace, and the control lines its
// file must then hold.
struct CasActivation {
    const char *Nom;
    std::vector<int> Operations; // level for Activer, -100 for Desactiver
    QStringList Lignes;
};

// Found by gtest through the namespace of its argument, so it must stay beside CasActivation;
// failures then show the name of the case instead of raw bytes.
void PrintTo(const CasActivation &cas, std::ostream *os)
{
    *os << cas.Nom;
}

class TracedActivation : public TraceSimple, public ::testing::WithParamInterface<CasActivation>
{
};

TEST_P(TracedActivation, ControlLines)
{
    TTraceSimple trace("Controle", Chemin("controle.traces"), false, 3, true);
    for (int op : GetParam().Operations) {
        // The marker -100 must stay apart from the levels under test, since negative ones such as
        // -1 are really passed to Activer.
        if (op == -100)
            trace.Desactiver();
        else
            trace.Activer(op);
    }
    // Read while the trace is still alive: its destruction would add a deactivation line to a
    // trace left active.
    EXPECT_EQ(Lignes(Chemin("controle.traces")), GetParam().Lignes);
}

// A control line marks a change of state: {3, 3} writes one line, {1, 2} writes two, and level 0
// counts as a deactivation. The closing lambda turns Nom into the test name, so each Nom must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Traces, TracedActivation,
    ::testing::Values(
        CasActivation{"ActiverEcrit", {3}, {"Trace activée (3)."}},
        CasActivation{"MemeNiveauRienDePlus", {3, 3}, {"Trace activée (3)."}},
        CasActivation{"ChangementDeNiveau", {1, 2}, {"Trace activée (1).", "Trace activée (2)."}},
        CasActivation{
            "ActiverZeroEcritDesactivee", {2, 0}, {"Trace activée (2).", "Trace désactivée."}},
        CasActivation{"Desactiver", {2, -100, -100}, {"Trace activée (2).", "Trace désactivée."}},
        CasActivation{"DesactiverAZeroNEcritRien", {-100}, {}},
        CasActivation{"NiveauNegatif", {-1, -100}, {"Trace désactivée."}}),
    [](const auto &info) { return std::string(info.param.Nom); });

TEST_F(TraceSimple, WithoutControlOrStamp)
{
    // Neither "sous" nor "dossier" exists yet; the trace has to create both to write its first
    // line. The last argument, false, turns the control lines off.
    TTraceSimple trace("Simple", Chemin("sous/dossier/simple.traces"), false, 2, false);
    trace.Tracer("avant activation", 1);
    trace.Activer(2);
    trace.Tracer("niveau 2", 2);
    trace.Tracer("niveau 3", 3);
    // TracerSi needs both its condition and a sufficient level, so only the second call writes.
    trace.TracerSi("condition fausse", false, 1);
    trace.TracerSi("condition vraie", true, 1);
    // Each step adds two spaces, so the next line starts with 2 and the one after the second
    // Indenter with 4.
    trace.Indenter();
    trace.Tracer("appel () --->", 1);
    trace.Indenter();
    trace.FormatterEtTracer("%s = %d", {"valeur", 42}, 2);
    trace.Desindenter();
    trace.Desindenter();
    trace.Tracer("fin", 1);
    EXPECT_EQ(
        Lignes(Chemin("sous/dossier/simple.traces")),
        (QStringList{"niveau 2", "condition vraie", "  appel () --->", "    valeur = 42", "fin"}));
    trace.Effacer();
    EXPECT_FALSE(QFile::exists(Chemin("sous/dossier/simple.traces")));
}

TEST_F(TraceSimple, UnindentDoesNotGoBelowZero)
{
    TTraceSimple trace("Indentation", QString(), false, 1, false);
    trace.Desindenter();
    trace.Desindenter();
    EXPECT_EQ(trace.NiveauIndentation(), 0);
    trace.Indenter();
    trace.Indenter();
    EXPECT_EQ(trace.NiveauIndentation(), 4);
    // Three steps back from 4 give 2, 0 and 0. A count that went negative would swallow the next
    // Indenter.
    trace.Desindenter();
    trace.Desindenter();
    trace.Desindenter();
    EXPECT_EQ(trace.NiveauIndentation(), 0);
    TTraceSimple::Indenter("Indentation");
    EXPECT_EQ(trace.NiveauIndentation(), 2);
}

TEST_F(TraceSimple, FailuresAreSwallowed)
{
    // A folder that cannot be made (its parent is a file): the line is lost, nothing raised.
    QFile bloquant(Chemin("fichier"));
    // A plain file takes the place of the parent folder, which makes creating "fichier/sous"
    // impossible.
    ASSERT_TRUE(bloquant.open(QIODevice::WriteOnly));
    bloquant.close();
    TTraceSimple trace("Perdue", Chemin("fichier/sous/perdue.traces"), true, 1, true);
    // Control lines are on, so the activation itself already tries to write and meets the failure
    // before Tracer does.
    EXPECT_NO_THROW(trace.Activer(1));
    EXPECT_NO_THROW(trace.Tracer("ligne", 1));
    EXPECT_FALSE(QFile::exists(Chemin("fichier/sous/perdue.traces")));
    // Traces that were never created: the class-level forms do nothing.
    EXPECT_EQ(TTraceSimple::Trouver("LenteursImportZeb"), nullptr);
    EXPECT_NO_THROW(TTraceSimple::Tracer("LenteursImportZeb", "x", 0));
    EXPECT_NO_THROW(TTraceSimple::Activer("DebugDeconnexionClientsMorts", 5));
}

// Two live traces share a name. The class-level calls reach the one created first; the second
// keeps level 0 and gets no file.
TEST_F(TraceSimple, ClassFormFindsTheFirstOfTheName)
{
    TTraceSimple premiere("Double", Chemin("premiere.traces"), false, 1, false);
    TTraceSimple seconde("Double", Chemin("seconde.traces"), false, 1, false);
    TTraceSimple::Activer("Double", 1);
    TTraceSimple::Tracer("Double", "ligne", 1);
    EXPECT_EQ(Lignes(Chemin("premiere.traces")), QStringList{"ligne"});
    EXPECT_FALSE(QFile::exists(Chemin("seconde.traces")));
    EXPECT_EQ(seconde.Niveau(), 0);
}

TEST_F(TraceSimple, DestructionWritesTheDeactivationAndLeavesTheList)
{
    {
        // The inner block ends the life of the trace before the checks, so its last line is
        // written and it has left the list.
        TTraceSimple trace("Ephemere", Chemin("ephemere.traces"), false, 1, true);
        trace.Activer(1);
    }
    EXPECT_EQ(TTraceSimple::Trouver("Ephemere"), nullptr);
    EXPECT_EQ(Lignes(Chemin("ephemere.traces")),
              (QStringList{"Trace activée (1).", "Trace désactivée."}));
}

// ---- Format ----

struct CasFormat {
    const char *Format;
    std::vector<QVariant> Arguments;
    const char *Attendu;
};

TEST(FormatTrace, Substitutions)
{
    // Beyond plain printf: %x gives capitals, and -1 is shown as 32 bits, FFFFFFFF. An index such
    // as %1:s picks an argument, and a plain %s goes on after the last one used, so "%1:s %0:s %s"
    // reads b, a, then b. A specifier without an argument stays in the text.
    const std::vector<CasFormat> cas{
        {"%d-%s", {12, "x"}, "12-x"},
        {"[ %5d ]", {42}, "[    42 ]"},
        {"|%-4d|", {7}, "|7   |"},
        {"%x", {0xBEEF}, "BEEF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%u", {4000000000u}, "4000000000"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"100%%", {}, "100%"},
        {"%.2f", {1.5}, "1.50"},
        {"%s et %s", {"seul"}, "seul et %s"},
        {"fin %", {}, "fin %"},
    };
    for (const auto &c : cas) {
        QString resultat;
        // The arguments are passed as a braced list, whose length is fixed in the source, so the
        // count selects the call. The last branch passes two; a row with three arguments needs a
        // case of its own.
        switch (c.Arguments.size()) {
        case 0:
            resultat = journal::FormaterTrace(c.Format, {});
            break;
        case 1:
            resultat = journal::FormaterTrace(c.Format, {c.Arguments[0]});
            break;
        default:
            resultat = journal::FormaterTrace(c.Format, {c.Arguments[0], c.Arguments[1]});
            break;
        }
        EXPECT_EQ(resultat, QString::fromUtf8(c.Attendu)) << c.Format;
    }
}

// ---- TCustomTraceur ----

TEST(CustomTraceur, IndentationOfMultipleLines)
{
    TCustomTraceur traceur;
    ASSERT_TRUE(traceur.EnMemoire());
    // The margin is the product of the two settings: 2 levels of 2 spaces put 4 spaces before each
    // line of a multi-line text.
    traceur.SetIndentation(2);
    traceur.SetTailleIndent(2);
    const QString premier = traceur.TracerChaine(QStringLiteral("un\r\ndeux\r\ntrois"));
    // The first write carries the byte order mark, in the returned text as well as in the stream,
    // and a closing CRLF is added.
    EXPECT_EQ(premier, QStringLiteral("\uFEFF    un\r\n    deux\r\n    trois\r\n"));
    traceur.SetIndentation(0);
    EXPECT_EQ(traceur.TracerChaine(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb\r\n"));
    auto *tampon = qobject_cast<QBuffer *>(traceur.Stream());
    ASSERT_NE(tampon, nullptr);
    EXPECT_EQ(tampon->data(),
              QByteArray("\xEF\xBB\xBF    un\r\n    deux\r\n    trois\r\na\r\nb\r\n"));
}

TEST(CustomTraceur, PrefixesBoundsAndEvent)
{
    TCustomTraceur traceur;
    QStringList recus;
    traceur.SetOnTraceChangeEvent([&](TCustomTraceur *emetteur, const QString &texte) {
        EXPECT_EQ(emetteur, &traceur);
        recus << texte;
    });
    traceur.SetAvecNumerosDeLigne(true);
    EXPECT_EQ(traceur.TracerChaine(QStringLiteral("x")), QStringLiteral("\uFEFF[     1 ] x\r\n"));
    EXPECT_EQ(traceur.TracerAttribut("Port", "49600"),
              QStringLiteral("[     2 ] Port = 49600\r\n"));
    // Empty text writes nothing and uses up no line number, so the count stays at 2.
    EXPECT_EQ(traceur.TracerChaine(QString()), QString());
    EXPECT_EQ(traceur.LigneCourante(), 2);
    traceur.SetAvecNumerosDeLigne(false);
    traceur.SetAvecDateEtHeure(true);
    // This stamp differs from that of the simple traces: a two-digit year, no milliseconds, and a
    // bar before the text.
    const QString date = traceur.TracerChaine("%s #%d", {"ligne", 3});
    EXPECT_TRUE(QRegularExpression("^\\d{2}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\| ligne #3\r\n$")
                    .match(date)
                    .hasMatch())
        << date.toStdString();
    // One event for each of the three texts written; the empty string raised none.
    EXPECT_EQ(recus.size(), 3);

    traceur.SetActif(false);
    EXPECT_EQ(traceur.TracerChaine(QStringLiteral("y")), QString());
    EXPECT_EQ(recus.size(), 3);

    // Out-of-range settings are brought to the nearest bound instead of refused: the indentation
    // to 0 at least, the step size to between 1 and 8.
    traceur.SetIndentation(-3);
    EXPECT_EQ(traceur.Indentation(), 0);
    traceur.SetTailleIndent(0);
    EXPECT_EQ(traceur.TailleIndent(), 1);
    traceur.SetTailleIndent(20);
    EXPECT_EQ(traceur.TailleIndent(), 8);

    // Emptied, the stream starts again with a byte order mark.
    traceur.SetActif(true);
    traceur.SetAvecDateEtHeure(false);
    traceur.Effacer();
    EXPECT_EQ(traceur.TracerChaine(QStringLiteral("z")), QStringLiteral("\uFEFFz\r\n"));
}

TEST(CustomTraceur, FileAppendedAtTheEndAndExclusive)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("objets.traces");
    {
        TCustomTraceur traceur(chemin);
        ASSERT_FALSE(traceur.EnMemoire());
        traceur.TracerChaine(QStringLiteral("premier"));
        // A second writer on the same file is kept out and writes into memory.
        TCustomTraceur autre(chemin);
        EXPECT_TRUE(autre.EnMemoire());
    }
    {
        // The first writer is gone, so the file can be opened again. It already has content, hence
        // no second byte order mark.
        TCustomTraceur traceur(chemin);
        EXPECT_EQ(traceur.TracerChaine(QStringLiteral("second")), QStringLiteral("second\r\n"));
    }
    EXPECT_EQ(Lire(chemin), QByteArray("\xEF\xBB\xBFpremier\r\nsecond\r\n"));
    {
        TCustomTraceur traceur(chemin);
        traceur.Effacer();
    }
    EXPECT_EQ(Lire(chemin), QByteArray());
    // A missing parent folder is not created here, unlike for TTraceSimple; the writer falls back
    // to memory.
    TCustomTraceur introuvable(dossier.filePath("absent/objets.traces"));
    EXPECT_TRUE(introuvable.EnMemoire());
}

// ---- TCustomTracable ----

class TObjetTrace : public TCustomTracable
{
protected:
    QString NomClasse() const override { return QStringLiteral("TObjetTrace"); }
    QString TracerAttributs(TCustomTraceur &t) override
    {
        return t.TracerAttribut("Ident", "7") + t.TracerAttribut("Nom", "relais");
    }
    // Hands the child one level less, so the requested depth bounds the recursion; at 0 the child
    // is left out.
    QString TracerSousObjets(qint32 aNiveau, TCustomTraceur &t) override
    {
        return aNiveau > 0 ? FEnfant.Tracer(aNiveau - 1, &t) : QString();
    }

private:
    class TEnfant : public TCustomTracable
    {
    } FEnfant;
};

TEST(CustomTracable, NestedDump)
{
    TCustomTraceur traceur;
    // Uses up the byte order mark, so that the dump below can be compared from its very first
    // character.
    traceur.TracerChaine(QStringLiteral("début"));
    TObjetTrace objet;
    const QString texte = objet.Tracer(1, &traceur);
    EXPECT_TRUE(
        texte.startsWith(QStringLiteral("TObjetTrace\r\n  Ident = 7\r\n  Nom = relais\r\n  ")));
    EXPECT_TRUE(texte.contains(QStringLiteral("TEnfant\r\n"))) << texte.toStdString();
    EXPECT_EQ(traceur.Indentation(), 0);
    // At level 0 three lines remain: the class name and the two attributes.
    EXPECT_EQ(objet.Tracer(0, &traceur).count(QStringLiteral("\r\n")), 3);

    objet.SetTracable(false);
    EXPECT_EQ(objet.Tracer(1, &traceur), QString());

    // Without a writer, the process-wide memory writer receives the dump.
    objet.SetTracable(true);
    // This writer is shared by the whole process and may already hold text, so only its growth is
    // checked.
    const qint64 avant = TCustomTraceur::ParDefaut().Stream()->size();
    EXPECT_FALSE(objet.Tracer(0).isEmpty());
    EXPECT_GT(TCustomTraceur::ParDefaut().Stream()->size(), avant);
    EXPECT_TRUE(TCustomTraceur::ParDefaut().EnMemoire());
}

} // namespace
