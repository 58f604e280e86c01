/*
 * Sorts the relay's arguments into options, a control command and positional words, and checks
 * them. LireLigneDeCommandeRelais takes the long options out first, then applies the positional
 * rules to what is left, unless an installation form or a control command was given. Parsing goes
 * on after a problem, but only the first message is kept in Erreur. Whatever follows "--" is
 * passed on unchecked.
 */
#include "LigneDeCommandeRelais.h"

#include "Const_Application.h"
#include "core/FormatTexte.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace
{

const QString OptionNiveau = QStringLiteral("--niveau-journal");
const QString OptionVerifier = QStringLiteral("--verifier-configuration");

// A lone "-" or "/" is not a switch.
bool EstCommutateur(const QString &aParametre)
{
    return aParametre.size() > 1 &&
           (aParametre.startsWith(QLatin1Char('-')) || aParametre.startsWith(QLatin1Char('/')));
}

// Accepts "-svc" and "/SVC" but not "--svc", since only one leading character is removed.
bool EstCommutateurService(const QString &aParametre)
{
    return EstCommutateur(aParametre) &&
           aParametre.mid(1).compare(QLatin1String("svc"), Qt::CaseInsensitive) == 0;
}

// The installing and removing forms check their own parameters.
bool EstFormeInstallation(const QStringList &aParametres)
{
    for (const QString &p : aParametres)
        for (const char *commutateur :
             {"InstallerServiceNT", "DesinstallerServiceNT", "DesinstallerServicesNTOrvane"})
            if (EstCommutateur(p) && p.mid(1) == QLatin1String(commutateur))
                return true;
    return false;
}

QString Message(const TRessourceTexte &aTexte, std::initializer_list<QVariant> aValeurs)
{
    return FormaterTexte(platform::Texte(aTexte), aValeurs);
}

// The positional forms: none (presence search), <adresse> <port>, and with the service
// switch <adresse> <port> [<mot-de-passe>].
QString ControlerFormesPositionnelles(const QStringList &aParametres)
{
    QStringList positionnels;
    bool service = false;
    // Other words starting with "/" count as positional, while those starting with "-" are
    // refused.
    for (const QString &p : aParametres) {
        if (EstCommutateurService(p))
            service = true;
        else if (p.startsWith(QLatin1Char('-')) && p.size() > 1)
            return Message(ressources::LC_OptionInconnue, {p});
        else
            positionnels << p;
    }
    const qsizetype nombre = positionnels.size();
    // A single word is an address without its port. The third word allowed with the service switch
    // is not checked.
    if (nombre == 1 || nombre > (service ? 3 : 2))
        return Message(ressources::LC_ParametresInattendus, {positionnels.join(QLatin1Char(' '))});
    if (nombre == 0)
        return QString();
    if (!EstAdresseValide(positionnels[0]))
        return Message(ressources::LC_AdresseInvalide, {positionnels[0]});
    if (!EstPortValide(positionnels[1]))
        return Message(ressources::LC_PortInvalide, {positionnels[1]});
    return QString();
}

} // namespace

// The pattern refuses signs, which toInt would accept, and five digits cannot overflow: 99999 is a
// valid int that the range then refuses.
bool EstPortValide(const QString &aTexte)
{
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]{1,5}$"));
    if (!chiffres.match(aTexte).hasMatch())
        return false;
    const int port = aTexte.toInt();
    return port >= 1 && port <= 65535;
}

bool EstAdresseValide(const QString &aTexte)
{
    static const QRegularExpression pointee(QStringLiteral("^[0-9.]+$"));
    if (pointee.match(aTexte).hasMatch()) {
        QHostAddress adresse;
        // The dots are counted because setAddress also accepts short forms such as 10.1.
        return aTexte.count(QLatin1Char('.')) == 3 && adresse.setAddress(aTexte) &&
               adresse.protocol() == QAbstractSocket::IPv4Protocol;
    }
    // A host name: labels of letters, digits and hyphens, not beginning or ending with one.
    static const QRegularExpression nom(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    // The whole text is limited to 253 characters and each label to 63: a first one, up to 61
    // inside and a last one. A final dot is accepted.
    return nom.match(aTexte).hasMatch();
}

TLigneDeCommandeRelais LireLigneDeCommandeRelais(const QStringList &aParametres)
{
    TLigneDeCommandeRelais resultat;
    QStringList avantSeparateur;
    QStringList apresSeparateur;
    for (qsizetype i = 0; i < aParametres.size(); ++i) {
        const QString &p = aParametres[i];
        if (p == QLatin1String("--")) {
            // Starts at the separator itself, so "--" stays in Parametres.
            apresSeparateur = aParametres.mid(i);
            break;
        }
        if (p == OptionVerifier) {
            resultat.VerifierConfiguration = true;
            continue;
        }
        // The value is either the next argument, which ++i consumes, or the text after "=". With
        // nothing following, it is empty.
        if (p == OptionNiveau || p.startsWith(OptionNiveau + QLatin1Char('='))) {
            const QString valeur =
                p == OptionNiveau ? aParametres.value(++i) : p.mid(OptionNiveau.size() + 1);
            resultat.Niveau = platform::LireNiveauJournal(valeur);
            if (!resultat.Niveau && resultat.Erreur.isEmpty())
                resultat.Erreur = Message(ressources::LC_NiveauJournalInconnu, {valeur});
            continue;
        }
        if (p == QLatin1String("--etat") || p == QLatin1String("--debloquer-tout")) {
            // Without its two dashes the word is the one TServeurControle::Repondre compares. A
            // later control option replaces this one.
            resultat.CommandeControle = {p.mid(2)};
            continue;
        }
        if (p == QLatin1String("--debloquer") || p == QLatin1String("--deconnecter")) {
            // Consumed even after an earlier error, so that it is not taken for a positional word.
            const QString valeur = aParametres.value(++i);
            resultat.CommandeControle = {p.mid(2), valeur};
            if (!resultat.Erreur.isEmpty())
                continue;
            if (p == QLatin1String("--debloquer") &&
                (QHostAddress(valeur).protocol() != QAbstractSocket::IPv4Protocol ||
                 valeur.count(QLatin1Char('.')) != 3))
                resultat.Erreur = Message(ressources::LC_AdresseInvalide, {valeur});
            else if (p == QLatin1String("--deconnecter") && (valeur.toInt() <= 0))
                resultat.Erreur = Message(ressources::LC_IdentInvalide, {valeur});
            continue;
        }
        if (p.startsWith(QLatin1String("--")) && resultat.Erreur.isEmpty())
            resultat.Erreur = Message(ressources::LC_OptionInconnue, {p});
        // An unknown long option is kept here too, besides being reported.
        avantSeparateur << p;
    }
    resultat.FormeInstallation = EstFormeInstallation(avantSeparateur);
    if (resultat.Erreur.isEmpty() && !resultat.FormeInstallation &&
        resultat.CommandeControle.isEmpty())
        resultat.Erreur = ControlerFormesPositionnelles(avantSeparateur);
    resultat.Parametres = avantSeparateur + apresSeparateur;
    return resultat;
}
