/*
 * Reads a settings file and gathers findings about what will not be used as written, changing
 * neither the file nor any setting. VerifierConfiguration opens and parses the file, and returns
 * early with Inutilisable set when it cannot be read, is not XML or has another root. Otherwise it
 * goes down from the root to the connection and security sections, and the helpers append to one
 * shared list. The findings therefore follow the order of the checks, not that of the file.
 */
#include "VerificationConfiguration.h"

#include "LigneDeCommandeRelais.h"
#include "platform/JournalOperationnel.h"
#include "security/TexteParametresSecurite.h"
#include "settings/Const_Parametres.h"

#include <QDomDocument>
#include <QFile>
#include <QHostAddress>
#include <QSet>

namespace
{

namespace t = texte_parametres_securite;

const QString ElementNiveauJournal = QStringLiteral("NiveauJournal");
const QString ElementSecurite = QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR");

// Climbs from the element to its ancestors and stops at the document node, which is not an
// element. Prepending puts the root first, so MODEMACHINE gives a path ending in
// PARAMETRESSECURITECLIENTSERVEUR/MODEMACHINE.
QString Chemin(const QDomElement &aElement)
{
    QStringList noms;
    for (QDomNode n = aElement; n.isElement(); n = n.parentNode())
        noms.prepend(n.toElement().tagName());
    return noms.join(QLatin1Char('/'));
}

// Looks at direct children only, so an unknown element gives one finding whatever it contains.
// Names are compared with their case.
void ElementsInconnus(const QDomElement &aParent, const QSet<QString> &aConnus,
                      QStringList &aConstats)
{
    for (QDomElement e = aParent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!aConnus.contains(e.tagName()))
            aConstats << QStringLiteral("unknown element %1: ignored").arg(Chemin(e));
}

// aParDefaut must be the value the relay falls back to for any other text, since the finding
// announces it. An absent element gives no finding, but an empty one does, and so does a value
// with spaces around it.
void VerifierBooleen(const QDomElement &aElement, bool aParDefaut, QStringList &aConstats)
{
    if (aElement.isNull())
        return;
    const QString texte = aElement.text();
    // Passing all the texts to one arg call keeps a marker such as %3 inside the file's own text
    // from being substituted in turn.
    if (texte != parametres::TexteVrai && texte != parametres::TexteFaux)
        aConstats << QStringLiteral("%1 is \"%2\", not true or false: read as %3")
                         .arg(Chemin(aElement), texte,
                              aParDefaut ? parametres::TexteVrai : parametres::TexteFaux);
}

// An absent or empty port is accepted without a finding; "70000" or "80a" gives one.
void VerifierPort(const QDomElement &aElement, QStringList &aConstats)
{
    if (!aElement.isNull() && !aElement.text().isEmpty() && !EstPortValide(aElement.text()))
        aConstats << QStringLiteral("%1 is \"%2\", not a port from 1 to 65535: it cannot be "
                                    "opened")
                         .arg(Chemin(aElement), aElement.text());
}

void VerifierConnexion(const QDomElement &aConnexion, QStringList &aConstats)
{
    using namespace parametres;
    ElementsInconnus(aConnexion,
                     {ElementDeconnexionClientsTcpMorts, ElementActivationUDP, ElementPortUDP,
                      ElementPortTCP, ElementClientsAContacter},
                     aConstats);
    // Read as the relay reads them: "true" or not for the first, "false" or not for UDP.
    VerifierBooleen(aConnexion.firstChildElement(ElementDeconnexionClientsTcpMorts), false,
                    aConstats);
    // The fallback differs from the one above: "yes" is reported as read as false there and as
    // true here.
    VerifierBooleen(aConnexion.firstChildElement(ElementActivationUDP), true, aConstats);
    VerifierPort(aConnexion.firstChildElement(ElementPortUDP), aConstats);
    VerifierPort(aConnexion.firstChildElement(ElementPortTCP), aConstats);
}

// Turns the exception of LireEntierDecimal into a result that can be tested in a chain of
// conditions. aValeur is to be used only after true.
bool EstEntier(const QString &aTexte, qint32 &aValeur)
{
    try {
        aValeur = LireEntierDecimal(aTexte);
        return true;
    } catch (const EConversionEntier &) {
        return false;
    }
}

// Splits the text into entries and checks each by its first field, the kind. The later fields are
// read with value(), which gives an empty string when the field is missing, so a short entry ends
// as a finding or an empty address rather than an access out of range.
void VerifierTexteSecurite(const QDomElement &aTous, QStringList &aConstats)
{
    const QString lieu = Chemin(aTous);
    bool versionReconnue = false;
    const QList<QStringList> entrees = DecouperParametresSecurite(aTous.text(), &versionReconnue);
    // Without the version the whole text gives way to the defaults, so findings on single entries
    // would be pointless.
    if (!versionReconnue) {
        aConstats << QStringLiteral("%1 does not begin with \"%2\": the default security "
                                    "settings are used")
                         .arg(lieu, QLatin1String(t::Version));
        return;
    }
    for (const QStringList &entree : entrees) {
        const QString texte = entree.join(t::SeparateurValeurs);
        const QString &genre = entree.at(0);
        qint32 valeur = 0;
        if (genre == QLatin1String(t::NiveauSecurite)) {
            // The conversion comes first because it fills valeur for the range test. "abc" is
            // reported as bringing back the default settings, while 5 only leaves the
            // level-dependent ones as they were.
            if (!EstEntier(entree.value(1), valeur))
                aConstats << QStringLiteral("%1: \"%2\" is not a number: the default security "
                                            "settings are used")
                                 .arg(lieu, texte);
            else if (valeur < 1 || valeur > 4)
                aConstats << QStringLiteral("%1: \"%2\" is not a level from 1 to 4: the "
                                            "level-dependent settings stay as they were")
                                 .arg(lieu, texte);
        } else if (genre == QLatin1String(t::Booleen)) {
            const QString nom = entree.value(1);
            // The name is tested before the value, so an unknown switch gives a single finding
            // even when its value is not a number. For a known switch, 2 is reported as read as 0.
            if (nom != QLatin1String(t::GererParInterdiction) &&
                nom != QLatin1String(t::FiltrageDesApplications))
                aConstats << QStringLiteral("%1: unknown switch \"%2\": ignored").arg(lieu, texte);
            else if (!EstEntier(entree.value(2), valeur))
                aConstats << QStringLiteral("%1: \"%2\" is not a number: the default security "
                                            "settings are used")
                                 .arg(lieu, texte);
            else if (valeur != 0 && valeur != 1)
                aConstats
                    << QStringLiteral("%1: \"%2\" is neither 0 nor 1: read as 0").arg(lieu, texte);
        } else if (genre == QLatin1String(t::IP)) {
            // Fields 1 and 2 may each be empty. An IPv6 address parses but has another protocol,
            // so it is reported just like a text that is no address.
            for (int i : {1, 2}) {
                const QString adresse = entree.value(i);
                if (!adresse.isEmpty() &&
                    QHostAddress(adresse).protocol() != QAbstractSocket::IPv4Protocol)
                    aConstats << QStringLiteral("%1: \"%2\" in \"%3\" is not an IPv4 address")
                                     .arg(lieu, adresse, texte);
            }
            // This test does not depend on the addresses, so one entry can give up to three
            // findings: two addresses and the category.
            if (LireParametreSecuriteClientServeur(entree.value(3)) ==
                ParametreSecuriteClientServeur_Erreur)
                aConstats << QStringLiteral("%1: unknown category \"%2\" in \"%3\"")
                                 .arg(lieu, entree.value(3), texte);
        } else {
            aConstats << QStringLiteral("%1: unknown entry \"%2\": ignored").arg(lieu, texte);
        }
    }
}

void VerifierSecurite(const QDomElement &aSecurite, QStringList &aConstats)
{
    ElementsInconnus(aSecurite,
                     {QStringLiteral("TOUSPARAMETRES"), QStringLiteral("MODEPASDEBLACKLISTAGE"),
                      QStringLiteral("MODEMACHINE")},
                     aConstats);
    VerifierBooleen(aSecurite.firstChildElement(QStringLiteral("MODEPASDEBLACKLISTAGE")), false,
                    aConstats);
    VerifierBooleen(aSecurite.firstChildElement(QStringLiteral("MODEMACHINE")), false, aConstats);
    // An absent element is skipped, whereas one that is present but empty still goes through the
    // version check.
    const QDomElement tous = aSecurite.firstChildElement(QStringLiteral("TOUSPARAMETRES"));
    if (!tous.isNull())
        VerifierTexteSecurite(tous, aConstats);
}

} // namespace

TVerificationConfiguration VerifierConfiguration(const QString &aFichier)
{
    TVerificationConfiguration resultat;
    QFile fichier(aFichier);
    // A missing file is a finding but not Inutilisable, so --verifier-configuration still ends
    // with the success code.
    if (!fichier.exists()) {
        resultat.Constats
            << QStringLiteral("%1 does not exist: the defaults are used").arg(aFichier);
        return resultat;
    }
    if (!fichier.open(QIODevice::ReadOnly)) {
        resultat.Inutilisable = true;
        resultat.Constats
            << QStringLiteral("%1 cannot be read: %2").arg(aFichier, fichier.errorString());
        return resultat;
    }
    QDomDocument document;
    QString erreur;
    int ligne = 0;
    int colonne = 0;
    // With namespace processing off, tagName gives the names as written in the file, prefix
    // included, and these are what the checks compare.
    if (!document.setContent(fichier.readAll(), false, &erreur, &ligne, &colonne)) {
        resultat.Inutilisable = true;
        resultat.Constats << QStringLiteral("%1 is not an XML document (line %2, column %3: %4)")
                                 .arg(aFichier, QString::number(ligne), QString::number(colonne),
                                      erreur);
        return resultat;
    }
    const QDomElement racine = document.documentElement();
    if (racine.tagName() != parametres::ElementRacine) {
        resultat.Inutilisable = true;
        resultat.Constats << QStringLiteral("%1: the root element is %2, not %3")
                                 .arg(aFichier, racine.tagName(), parametres::ElementRacine);
        return resultat;
    }
    // A reference, so that what the helpers append lands in the result returned below.
    QStringList &c = resultat.Constats;
    ElementsInconnus(
        racine,
        {parametres::ElementParametresConnexionServeur, ElementSecurite, ElementNiveauJournal}, c);
    const QDomElement connexion =
        racine.firstChildElement(parametres::ElementParametresConnexionServeur);
    if (!connexion.isNull())
        VerifierConnexion(connexion, c);
    const QDomElement securite = racine.firstChildElement(ElementSecurite);
    if (!securite.isNull())
        VerifierSecurite(securite, c);
    const QDomElement niveau = racine.firstChildElement(ElementNiveauJournal);
    // Spaces around the level are ignored for the test, but the finding quotes the text untrimmed.
    if (!niveau.isNull() && !platform::LireNiveauJournal(niveau.text().trimmed()))
        c << QStringLiteral("%1 is \"%2\", not error, warning, notice, info or debug: the "
                            "level stays notice")
                 .arg(Chemin(niveau), niveau.text());
    return resultat;
}
