// The English module against the program's sources: every resource text declared in src/ and
// app/ has a finished translation that keeps what the callers rely on (format arguments,
// accelerators, surrounding spaces, line breaks), and the built module answers it.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace
{

// identifier -> text
using TTextes = QMap<QString, QString>;

// An unreadable file gives an empty text. An empty source declares nothing, and an empty
// translation file makes the XML reader report an error, which MessagesDuTs turns into a test
// failure.
QString LireFichier(const QString &aChemin)
{
    QFile fichier(aChemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(fichier.readAll());
}

// The value of adjacent C string literals ("a" "b"), escapes resolved.
QString ValeurLitteraux(const QString &aLitteraux)
{
    // Captures what stands between two quotes. A backslash is matched together with the character
    // after it, so an escaped quote does not end the literal.
    static const QRegularExpression litteral(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString valeur;
    for (const auto &m : litteral.globalMatch(aLitteraux)) {
        const QString corps = m.captured(1);
        for (qsizetype i = 0; i < corps.size(); ++i) {
            if (corps[i] != QLatin1Char('\\') || i + 1 == corps.size()) {
                valeur += corps[i];
                continue;
            }
            // Moves on to the escaped character so that it is not read again as plain text. Apart
            // from n, r and t it stands for itself: a backslash and a quote give a quote. The
            // literals "a\n" "b" thus give "a", a line feed and "b".
            const QChar c = corps[++i];
            valeur += c == QLatin1Char('n')   ? QChar(u'\n')
                      : c == QLatin1Char('r') ? QChar(u'\r')
                      : c == QLatin1Char('t') ? QChar(u'\t')
                                              : c;
        }
    }
    return valeur;
}

// Every TRessourceTexte declared in the file: "TRessourceTexte X{"Id", "..."};" and arrays of
// such initialisers.
void DeclarationsDuFichier(const QString &aSource, TTextes &aTextes, QStringList &aDoublons)
{
    // The opening brace is required, so a parameter or a reference of this type is not taken for a
    // declaration. The optional brackets let arrays in, with or without a size.
    static const QRegularExpression declaration(
        QStringLiteral(R"re(\bTRessourceTexte\s+\w+\s*(?:\[\s*\d*\s*\])?\s*=?\s*\{)re"));
    // An identifier in quotes, a comma, then one or more literals separated by nothing but white
    // space, as the compiler would join them. The second group keeps them all for ValeurLitteraux.
    static const QRegularExpression element(
        QStringLiteral(R"re("(\w+)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re"));
    for (const auto &d : declaration.globalMatch(aSource)) {
        // The declaration ends at the first ";" outside a string literal.
        qsizetype fin = d.capturedEnd();
        // Starts just after the opening brace, outside any literal. Inside one, a backslash skips
        // the next character, so an escaped quote does not switch the state. If no semicolon is
        // found, fin passes the end of the source and mid() below stops at the last character.
        for (bool dansChaine = false; fin < aSource.size(); ++fin) {
            const QChar c = aSource[fin];
            if (dansChaine && c == QLatin1Char('\\'))
                ++fin;
            else if (c == QLatin1Char('"'))
                dansChaine = !dansChaine;
            else if (!dansChaine && c == QLatin1Char(';'))
                break;
        }
        const QString bloc = aSource.mid(d.capturedStart(), fin - d.capturedStart());
        for (const auto &e : element.globalMatch(bloc)) {
            // The name is noted before insert replaces the earlier text, so a text declared twice
            // is reported while the last one read stays in the map.
            if (aTextes.contains(e.captured(1)))
                aDoublons << e.captured(1);
            aTextes.insert(e.captured(1), ValeurLitteraux(e.captured(2)));
        }
    }
}

// One map serves both folders, so an identifier declared once in "src" and again in "app" is seen
// as a duplicate.
TTextes TextesDuProgramme(QStringList &aDoublons)
{
    TTextes textes;
    for (const char *dossier : {"src", "app"}) {
        QDirIterator it(QStringLiteral(ZEB_DOSSIER_SOURCES "/") + QLatin1String(dossier),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            DeclarationsDuFichier(LireFichier(it.next()), textes, aDoublons);
    }
    return textes;
}

struct TMessageTs {
    QString Francais; // <extracomment>
    QString Traduction;
    bool Finie = false;
};

// Reads the Qt translation source as a stream. The context name comes before its messages, so
// contexte is known when each message closes; the fields gathered since its opening tag are then
// stored under the source text, which here is the resource identifier.
QMap<QString, TMessageTs> MessagesDuTs(const QString &aChemin)
{
    QMap<QString, TMessageTs> messages;
    QXmlStreamReader xml(LireFichier(aChemin));
    QString contexte, source;
    TMessageTs message;
    while (!xml.atEnd()) {
        xml.readNext();
        // Stored at the closing tag because the child elements have all been read by then.
        // Messages of other contexts are read through but dropped.
        if (xml.isEndElement() && xml.name() == u"message" && contexte == u"ressources")
            messages.insert(source, message);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            contexte = xml.readElementText();
        else if (xml.name() == u"message")
            message = {};
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"extracomment")
            message.Francais = xml.readElementText();
        else if (xml.name() == u"translation") {
            // Qt marks a translation that is unfinished or no longer used with a "type" attribute
            // and leaves it out of a finished one. It has to be read before readElementText, which
            // moves the reader on to the closing tag.
            message.Finie = xml.attributes().value(QLatin1String("type")).isEmpty();
            message.Traduction = xml.readElementText();
        }
    }
    // atEnd is also true after a parsing error, so the loop stops early on a damaged file; without
    // this check the messages read so far would pass for the whole.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// What a translation must keep from its French text: the printf-like arguments in order
// (Delphi-like "%0:d" included), the numbered arguments in any order, the number of "&"
// accelerators, the spaces at both ends and the line breaks.
QString Marques(const QString &aTexte)
{
    // Tries in turn "%%", the indexed Delphi form such as "%0:d", the printf form, and last "%1"
    // with its number captured. Digits directly followed by a letter are read as a printf width,
    // so "%1" counts as numbered when something else follows, as in "%1 du %2".
    static const QRegularExpression argument(QStringLiteral(
        R"re(%(?:%|\d+:-?\d*(?:\.\d+)?[a-zA-Z]|[-+ #0]*\d*(?:\.\d+)?(?:ll|l|h)?[a-zA-Z]|(\d+)))re"));
    QStringList ordonnes, numerotes;
    // Only the last form fills the capture, which sorts the arguments into the two lists. Printf
    // arguments are consumed by position and keep their order, while numbered ones are sorted so
    // that "%1 du %2" and "%2 ... %1" give the same list.
    for (const auto &m : argument.globalMatch(aTexte))
        (m.hasCaptured(1) ? numerotes : ordonnes) << m.captured(0);
    numerotes.sort();
    QString sansDoubles = aTexte;
    // A doubled "&" displays an ampersand and is no accelerator, so it is removed before counting.
    sansDoubles.remove(QStringLiteral("&&"));
    qsizetype debut = 0, fin = aTexte.size();
    while (debut < fin && aTexte[debut].isSpace())
        ++debut;
    // Stops at debut, so a text made only of spaces counts them all at the start and none at the
    // end.
    while (fin > debut && aTexte[fin - 1].isSpace())
        --fin;
    return QStringLiteral(
               "args[%1] numbered[%2] accelerators[%3] start[%4] end[%5] CRLF[%6] LF[%7]")
        .arg(ordonnes.join(u' '), numerotes.join(u' '))
        .arg(sansDoubles.count(u'&'))
        .arg(aTexte.left(debut), aTexte.mid(fin))
        .arg(aTexte.count(QStringLiteral("\r\n")))
        .arg(aTexte.count(u'\n'));
}

TEST(EnglishModuleMarks, TellTranslationsThatBreakTheirCallers)
{
    struct TCas {
        const char *Francais;
        const char *Anglais;
        bool Memes;
    };
    // Rows marked false differ in one respect that a caller or the display depends on. "%s: %d"
    // fails although both arguments are present, because printf would read them in the wrong
    // order. A CR LF is counted both as CRLF and as LF, so "Erreur.\r\nVérifiez" gives 1 and 1
    // while "Error.\nCheck" gives 0 and 1.
    const TCas cas[] = {
        {"Le service %1 est lancé ...", "The service %1 is running ...", true},
        {"Archive %1 du %2", "%2 archive of %1", true},
        {"Taille erronée (%d hors de [%d,%d]) pour %s", "Wrong size (%d outside [%d,%d]) for %s",
         true},
        {"Échec (0x%0:.8x) : %1:s", "Failed (0x%0:.8x): %1:s", true},
        {"%d connexion(s) : %s", "%s: %d connection(s)", false},
        {"%s est invalide", "%d is invalid", false},
        {"Port %1", "Port", false},
        {"&Fichier", "File", false},
        {"&Fichier", "&File", true},
        {"Chargement de ", "Loading", false},
        {" Paramètres", "Settings", false},
        {"Erreur.\r\nVérifiez", "Error. Check", false},
        {"Erreur.\r\nVérifiez", "Error.\nCheck", false},
    };
    for (const auto &c : cas)
        EXPECT_EQ(Marques(QString::fromUtf8(c.Francais)) == Marques(QString::fromUtf8(c.Anglais)),
                  c.Memes)
            << c.Francais << " / " << c.Anglais;
}

TEST(EnglishModule, TranslatesEveryResourceTextOfTheProgram)
{
    QStringList doublons;
    const TTextes textes = TextesDuProgramme(doublons);
    // With a wrong source folder the loop below would check nothing and the missing-text test
    // would pass, so an empty result stops the test here.
    ASSERT_FALSE(textes.isEmpty()) << "no resource text found under " ZEB_DOSSIER_SOURCES;
    EXPECT_TRUE(doublons.isEmpty()) << "declared twice: " << doublons.join(u' ').toStdString();

    const auto messages = MessagesDuTs(QStringLiteral(ZEB_TS_ANGLAIS));
    // Faults are gathered by kind and reported after the loop, so one run names all the
    // identifiers to correct.
    QStringList manquants, nonFinis, francaisChange, marquesPerdues;
    for (auto it = textes.cbegin(); it != textes.cend(); ++it) {
        const auto message = messages.constFind(it.key());
        if (message == messages.cend()) {
            manquants << it.key();
            continue;
        }
        if (!message->Finie || message->Traduction.isEmpty())
            nonFinis << it.key();
        // The translation file keeps the French text it was translated from. A difference from the
        // source means the French has changed since, and the English may no longer say the same
        // thing.
        if (message->Francais != it.value())
            francaisChange << it.key();
        // Compared with the French of the program, not with the copy in the translation file,
        // because the callers supply arguments for the former.
        if (Marques(message->Traduction) != Marques(it.value()))
            marquesPerdues << it.key() + QStringLiteral(": ") + Marques(it.value()) +
                                  QStringLiteral(" became ") + Marques(message->Traduction);
    }
    EXPECT_TRUE(manquants.isEmpty()) << "no translation: " << manquants.join(u' ').toStdString();
    EXPECT_TRUE(nonFinis.isEmpty()) << "unfinished: " << nonFinis.join(u' ').toStdString();
    EXPECT_TRUE(francaisChange.isEmpty())
        << "French text changed since translated: " << francaisChange.join(u' ').toStdString();
    EXPECT_TRUE(marquesPerdues.isEmpty()) << marquesPerdues.join(u'\n').toStdString();

    QStringList inconnus;
    // The opposite direction: a text removed or renamed in the program leaves a translation
    // behind, which the first loop cannot see.
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        if (!textes.contains(it.key()))
            inconnus << it.key();
    EXPECT_TRUE(inconnus.isEmpty())
        << "translated but declared nowhere: " << inconnus.join(u' ').toStdString();
}

TEST(EnglishModule, BuiltModuleAnswersTheTranslations)
{
    // The translator is not installed in the application but questioned directly, so the answers
    // come from this module alone. It returns an empty string for an unknown identifier, not the
    // identifier, so a missing text cannot look translated.
    QTranslator module;
    ASSERT_TRUE(module.load(QStringLiteral(ZEB_MODULE_ANGLAIS)));

    // A window caption, a menu with its accelerator, a journal entry, a message box text with
    // line breaks and its argument.
    const std::pair<const char *, const char *> connus[] = {
        {"FE_TitreRelais", "QUARIMO Relay"},
        {"FE_Fichier", "&File"},
        {"SEC_MessageSaturationServeur", "More than %d presence requests per second: the server "
                                         "stops answering them for %d seconds"},
        {"RC_IdentifiantIncorrect",
         "Your login or your password is incorrect.\r\nPlease try again."},
        {"TR_ChargementDe", "Loading "},
    };
    for (const auto &[ident, anglais] : connus)
        EXPECT_EQ(module.translate("ressources", ident), QString::fromUtf8(anglais)) << ident;

    // And every message of the source, as written there.
    const auto messages = MessagesDuTs(QStringLiteral(ZEB_TS_ANGLAIS));
    // Comparing the compiled module with its source shows up a module built from an older version
    // of the texts. The identifier is converted because translate takes a C string; the temporary
    // array lives until the call has returned.
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        EXPECT_EQ(module.translate("ressources", it.key().toUtf8().constData()), it->Traduction)
            << it.key().toStdString();
}

} // namespace
