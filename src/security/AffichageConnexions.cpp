/*
 * Turns the display text into two sorted tables and words the address cell of a row. Remplir
 * splits the text into name and value pairs, hands each known value to its reader, then removes
 * the address records made redundant by a single machine. CelluleIP relies on that removal: under
 * the address sort, the address records left serve as headings for the machines at the same
 * address.
 */
#include "security/AffichageConnexions.h"

#include "platform/Ressources.h"
#include "security/AdresseIP.h"
#include "security/Const_Securite.h"

#include <QStringList>
#include <QTime>

using Ligne = TypePointeurAffichageIPPosteConnecte;

namespace
{
constexpr QChar SeparateurPaires = u'?';
constexpr QChar SeparateurValeurs = u';';
constexpr int ValeursParConnexion = 6;
const QString FormatHeure = QStringLiteral("hh:mm:ss");
const QString FormatDateHeure = QStringLiteral("dd/MM/yyyy hh:mm:ss");

int ComparerAdresseMachine(const Ligne &a, const Ligne &b)
{
    if (const int c = ComparerAdresses(AdresseDe(a), AdresseDe(b)))
        return c;
    return XiComparer(a.IdentifiantMachine, b.IdentifiantMachine);
}

// Settles ties by address and machine, so rows equal on the main criterion keep a predictable
// order.
int PuisAdresse(int aComparaison, const Ligne &a, const Ligne &b)
{
    return aComparaison != 0 ? aComparaison : ComparerAdresseMachine(a, b);
}
} // namespace

TXiPointeurAffichageIPPosteConnecte::TXiPointeurAffichageIPPosteConnecte()
    : TXi<Ligne>(QStringLiteral("PointeurAffichageIPPosteConnecte"))
{
    // Operands are swapped to get a descending order; the address sort below keeps them in place
    // and so ascends.
    FIndex[TriHeure] = DeclIndexNonUnique([](const Ligne &a, const Ligne &b, bool) {
        return PuisAdresse(XiComparer(b.Heure, a.Heure), a, b);
    });
    FIndex[TriAdresse] = DeclIndexNonUnique(
        [](const Ligne &a, const Ligne &b, bool) { return ComparerAdresseMachine(a, b); });
    FIndex[TriEtat] = DeclIndexNonUnique([](const Ligne &a, const Ligne &b, bool) {
        return PuisAdresse(XiComparer(b.EnBlackListe, a.EnBlackListe), a, b);
    });
    FIndex[TriSuspensions] = DeclIndexNonUnique([](const Ligne &a, const Ligne &b, bool) {
        return PuisAdresse(XiComparer(b.NombreSuspension, a.NombreSuspension), a, b);
    });
}

TIndexComparaison<Ligne> *
TXiPointeurAffichageIPPosteConnecte::IndexTri(TypeTriConnexions aTri) const
{
    // The enum values are the subscripts, so a new sort needs both a larger FIndex and its own
    // declaration in the constructor.
    return FIndex[aTri];
}

TXiPointeurAffichageDateHeureSaturation::TXiPointeurAffichageDateHeureSaturation()
    : TXi<TypePointeurAffichageDateHeureSaturation>(
          QStringLiteral("PointeurAffichageDateHeureSaturation"))
{
    IndexDateHeure =
        DeclIndexNonUnique([](const TypePointeurAffichageDateHeureSaturation &a,
                              const TypePointeurAffichageDateHeureSaturation &b, bool) {
            return XiComparer(b.DateHeureSaturation, a.DateHeureSaturation);
        });
}

void TAffichageConnexions::Remplir(const QString &aTexte)
{
    FConnexions.Vider();
    FSaturations.Vider();
    // Empty parts are kept on purpose: a name with an empty value still fills two places, and
    // skipping one would shift every later pair.
    const QStringList paires = aTexte.split(SeparateurPaires);
    // Names sit at even positions. Unknown names are passed over, as is a last name without a
    // value.
    for (qsizetype i = 0; i + 1 < paires.size(); i += 2) {
        if (paires.at(i) == QLatin1String("IPPosteConnecte"))
            LireConnexions(paires.at(i + 1));
        else if (paires.at(i) == QLatin1String("DateHeureSaturation"))
            LireSaturations(paires.at(i + 1));
    }
    // Must wait until all the records are read, since it counts the machines of each address.
    RetirerAdressesAUneMachine();
}

void TAffichageConnexions::LireConnexions(const QString &aValeur)
{
    const QStringList valeurs = aValeur.split(SeparateurValeurs);
    const QString enListe = platform::Texte(ressources::SEC_EnBlackListe);
    // Only complete groups of six are read: 13 values give records at 0 and 6, and the thirteenth
    // is ignored.
    for (qsizetype i = 0; i + ValeursParConnexion <= valeurs.size(); i += ValeursParConnexion) {
        Ligne ligne;
        ligne.EnBlackListe = valeurs.at(i) == enListe;
        AffecterAdresse(ligne, LireAdresseIP(valeurs.at(i + 1)));
        ligne.IdentifiantMachine = valeurs.at(i + 2);
        const QTime heure = QTime::fromString(valeurs.at(i + 3), FormatHeure);
        // Held as a fraction of a day, so 12:00:00 gives 0.5. An unreadable time gives 0, which
        // the newest-first order places last.
        ligne.Heure =
            heure.isValid() ? heure.msecsSinceStartOfDay() * platform::UneMilliseconde : 0;
        ligne.NombreSuspension = valeurs.at(i + 4).toUInt();
        ligne.PointBlackList = valeurs.at(i + 5);
        FConnexions.Ajouter(ligne);
    }
}

void TAffichageConnexions::LireSaturations(const QString &aValeur)
{
    for (const QString &piece : aValeur.split(SeparateurValeurs, Qt::SkipEmptyParts)) {
        const QDateTime dateHeure = QDateTime::fromString(piece, FormatDateHeure);
        if (dateHeure.isValid())
            FSaturations.Ajouter({platform::VersTDateTime(dateHeure)});
    }
}

int TAffichageConnexions::NombreMachines(const Ligne &aLigne) const
{
    // Counts machine records only, including aLigne itself when it is one. It walks the whole
    // table at each call.
    int nombre = 0;
    for (const auto lu : *FConnexions.IndexTri(TriAdresse))
        if (!lu.Enregistrement.IdentifiantMachine.isEmpty() &&
            AdresseDe(lu.Enregistrement) == AdresseDe(aLigne))
            ++nombre;
    return nombre;
}

void TAffichageConnexions::RetirerAdressesAUneMachine()
{
    QList<quint32> aRetirer;
    for (const auto lu : *FConnexions.IndexTri(TriAdresse))
        if (lu.Enregistrement.IdentifiantMachine.isEmpty() &&
            NombreMachines(lu.Enregistrement) == 1)
            aRetirer << lu.Numero;
    for (const quint32 numero : aRetirer)
        FConnexions.Supprimer(numero);
}

TCelluleIPConnexion TAffichageConnexions::CelluleIP(const Ligne &aLigne,
                                                    TypeTriConnexions aTri) const
{
    const QString adresse = AdresseDe(aLigne).Texte();
    const QString machine = aLigne.IdentifiantMachine;
    // Outside the address sort related rows may be apart, so each names its address in full. A
    // lone machine gets the same form under the address sort, having no heading row.
    if (aTri != TriAdresse || (!machine.isEmpty() && NombreMachines(aLigne) == 1))
        return {machine.isEmpty() ? adresse : adresse + QStringLiteral(" - ") + machine};
    if (machine.isEmpty())
        return {adresse, true, false};
    return {QStringLiteral("   ") + machine + QStringLiteral(" (") + adresse + QLatin1Char(')'),
            false, true};
}
