/*
 * Decides whether a remote address, with an optional machine identifier, may go on, and turns
 * failures into penalty points that suspend a record for a time. AutoriserEvenement tests the
 * address categories first and the suspensions after them, while EnregistrerResultatEvenement
 * converts the outcome of a declared event into points through ModifierPoints. Events and limits
 * therefore have to be set before results are recorded. Suspensions end without a timer: a later
 * check, purge or display finds them expired and closes them. Category rows and the hash table
 * describe the same addresses and must be changed together.
 */
#include "security/BlackListageClientServeur.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/I_JournauxEvenements.h"
#include "platform/JournalOperationnel.h"
#include "security/Const_Securite.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/I_SignalementAnomalie.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

using platform::Maintenant;
using platform::Texte;

namespace
{
// Delays are compared to the millisecond, so that a delay of exactly N minutes is not
// passed by a rounding error of the day fractions.
qint64 EnMillisecondes(TDateTime aDuree)
{
    // A TDateTime counts days and a day has 86400000 ms, so a delay of one minute becomes 60000.
    return std::llround(aDuree * 86400000.0);
}

// The comparison is strict: with a delay of two minutes, 120000 ms elapsed is not yet past it and
// 120001 ms is.
bool DelaiDepasse(TDateTime aMaintenant, TDateTime aDepuis, TDateTime aDelai)
{
    return EnMillisecondes(aMaintenant - aDepuis) > EnMillisecondes(aDelai);
}

// Fills %s and %d placeholders in order ("%%" is a percent sign).
QString Formater(const QString &aFormat, const QStringList &aValeurs)
{
    // The format is read once and inserted values are not scanned again, so a "%s" inside a reason
    // or a machine identifier stays as plain text.
    QString resultat;
    resultat.reserve(aFormat.size() + 64);
    qsizetype suivante = 0;
    for (qsizetype i = 0; i < aFormat.size(); ++i) {
        const QChar c = aFormat.at(i);
        // A percent sign at the very end, or before a letter other than s and d, falls through and
        // is copied as it is.
        if (c == QLatin1Char('%') && i + 1 < aFormat.size()) {
            const QChar genre = aFormat.at(i + 1);
            if (genre == QLatin1Char('%')) {
                resultat += QLatin1Char('%');
                ++i;
                continue;
            }
            if (genre == QLatin1Char('s') || genre == QLatin1Char('d')) {
                // When the values run out, the placeholder is dropped and the rest of the text is
                // still produced.
                if (suivante < aValeurs.size())
                    resultat += aValeurs.at(suivante++);
                ++i;
                continue;
            }
        }
        resultat += c;
    }
    return resultat;
}

// The parameter is an int so that a negative value is caught too; category numbers are checked
// here before they reach the hash table.
bool CategorieValide(int aCategorie)
{
    return aCategorie >= 0 && aCategorie < NombreParametresSecuriteClientServeur;
}
} // namespace

TClassBlackListageClientServeur::TClassBlackListageClientServeur()
    : FTableBlackListageCSEvenement(std::make_unique<TXiBlackListageCSEvenement>()),
      FTableBlackListageCSPrivilegeIP(std::make_unique<TXiBlackListageCSPrivilegeIP>()),
      FTableBlackListageCSIP(std::make_unique<TXiBlackListageCSIP>())
{
}

TClassBlackListageClientServeur::~TClassBlackListageClientServeur() = default;

// ---------------------------------------------------------------------------------------
// Events

void TClassBlackListageClientServeur::DeclarerEvenement(const QString &ANomEvenement, bool AMachine,
                                                        bool AIp, quint32 AMalus, quint32 ABonus)
{
    TypeBlackListageCSEvenement evenement;
    evenement.NomEvenement = ANomEvenement;
    // Number 0 means that no event has this name. An existing event is read in full before its
    // four values are replaced, so whatever else the record holds survives the update.
    const quint32 numero = FTableBlackListageCSEvenement->IndexNom->Chercher(evenement);
    if (numero != 0)
        evenement = FTableBlackListageCSEvenement->LireOuErreur(numero);
    evenement.Machine = AMachine;
    evenement.Ip = AIp;
    evenement.Malus = AMalus;
    evenement.Bonus = ABonus;
    if (numero != 0)
        FTableBlackListageCSEvenement->Modifier(numero, evenement);
    else
        FTableBlackListageCSEvenement->Ajouter(evenement);
}

bool TClassBlackListageClientServeur::AutoriserEvenement(const QString &AIp,
                                                         const QString &AIdentifiantMachine,
                                                         TDateTime &ADelaiSortie)
{
    return AutoriserEvenement(LireAdresseIP(AIp), AIdentifiantMachine, ADelaiSortie);
}

bool TClassBlackListageClientServeur::AutoriserEvenement(const TypeAdresseIP &AAdresse,
                                                         const QString &AIdentifiantMachine,
                                                         TDateTime &ADelaiSortie)
{
    // When records are kept by address only, the identifier is dropped, so both the delay and the
    // checks below are those of the address record.
    const QString identifiant = FBLackListageUniquementParIP ? QString() : AIdentifiantMachine;
    // The bool picks the array element: 0 for the address record, 1 for a machine record. The
    // delay is set before any decision, so the caller receives it whether the answer is yes or no.
    ADelaiSortie = FDelaiSortieBlackList[!identifiant.isEmpty()];

    // A suspended address blocks all its machines, while a suspended machine leaves the other
    // machines of the address free. EstSuspendu can end an expired suspension or delete an old
    // record, so this test may change the table.
    const auto pasSuspendu = [&] {
        return !EstSuspendu(AAdresse, QString()) &&
               (identifiant.isEmpty() || !EstSuspendu(AAdresse, identifiant));
    };
    // Privileged addresses pass before suspensions are looked at, in both management modes.
    if (EstDansCategorie(AAdresse, ParametreSecuriteClientServeur_AdressePrivilegiee))
        return true;
    // Here every address may pass except the forbidden ones and the suspended ones.
    // EstDansCategorie does a real membership test for the forbidden category only in this mode.
    if (FGererParInterdiction) {
        if (EstDansCategorie(AAdresse, ParametreSecuriteClientServeur_AdresseInderdite))
            return false;
        return pasSuspendu();
    }
    // In the other mode only controlled addresses may pass, again if not suspended; an address in
    // no category is refused.
    if (EstDansCategorie(AAdresse, ParametreSecuriteClientServeur_AdresseControlee))
        return pasSuspendu();
    return false;
}

void TClassBlackListageClientServeur::EnregistrerResultatEvenement(
    const QString &ANomEvenement, const QString &AIp, const QString &AIdentifiantMachine,
    bool AEchec, const QString &ARaison)
{
    // Logged before the event is looked up, so that an identification or authentication leaves its
    // line even when no event of that name was declared.
    ConsignerResultatConnexion(ANomEvenement, AIp, AEchec);
    TypeBlackListageCSEvenement cle;
    cle.NomEvenement = ANomEvenement;
    TypeBlackListageCSEvenement evenement;
    if (!FTableBlackListageCSEvenement->IndexNom->ChercherEtLire(cle, false, evenement))
        return;
    const TypeAdresseIP adresse = LireAdresseIP(AIp);
    // The points are a plain amount; AEchec is passed on as aAjouter and decides whether
    // ModifierPoints adds the malus or subtracts the bonus.
    const quint32 points = AEchec ? evenement.Malus : evenement.Bonus;
    // Without an identifier there is no machine record: the machine share would otherwise
    // land on the address record a second time.
    if (evenement.Machine && !FBLackListageUniquementParIP && !AIdentifiantMachine.isEmpty())
        ModifierPoints(adresse, AIdentifiantMachine, points, AEchec, true, ARaison, true);
    // For an event that counts for both, the address receives the same points as the machine. This
    // is why TerminerSuspension and SupprimerEnregistrement take a machine's points off the
    // address record again.
    if (evenement.Ip)
        ModifierPoints(adresse, QString(), points, AEchec, true, ARaison, true);
}

// ---------------------------------------------------------------------------------------
// Application kinds

bool TClassBlackListageClientServeur::EstUneIPServeurAutorise(const QString &) const
{
    // The answer does not depend on FFiltrageDesApplications, unlike that for HTTP servers and
    // clients.
    return true;
}

bool TClassBlackListageClientServeur::EstUneIPServeurHttpAutorise(const QString &AIp) const
{
    // With filtering on, an HTTP server has to be listed in its category; clients work the other
    // way round and pass unless a rule refuses them.
    return !FFiltrageDesApplications ||
           EstDansCategorie(LireAdresseIP(AIp), ParametreSecuriteClientServeur_AdresseServeurHttp);
}

bool TClassBlackListageClientServeur::EstUneIPRelaisAutorise(const QString &) const
{
    return true;
}

bool TClassBlackListageClientServeur::EstUneIPServiceWebAutorise(const QString &) const
{
    return true;
}

bool TClassBlackListageClientServeur::EstUneIPClientAutorise(const QString &AIp) const
{
    if (!FFiltrageDesApplications)
        return true;
    const TypeAdresseIP adresse = LireAdresseIP(AIp);
    TypeBlackListageCSPrivilegeIP cle; // address 0.0.0.0, neither start nor end
    // The key left at its defaults matches the rows written by InterdictionApplication, which have
    // no address and are neither start nor end.
    const auto *index = FTableBlackListageCSPrivilegeIP->IndexApplication;
    for (quint32 numero : index->ListerNumerosEgaux(cle)) {
        const auto *entree = FTableBlackListageCSPrivilegeIP->Article(numero);
        // In these rows Interdiction holds the refused application kind and Privilege the category
        // it is refused from. The category test follows the management mode, so a rule on
        // controlled addresses refuses every client while GererParInterdiction is on.
        if (entree->Interdiction == ParametreSecuriteClientServeur_AdresseClient &&
            EstDansCategorie(adresse, int(entree->Privilege)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Address categories

void TClassBlackListageClientServeur::AutorisationPlageIP(
    const QString &AIPDebut, const QString &AIPFin, TypeParametreSecuriteClientServeur APrivilege)
{
    // An unknown category is ignored without a word to the caller, and neither the table nor the
    // hash table is touched.
    if (!CategorieValide(APrivilege))
        return;
    TypeAdresseIP debut = LireAdresseIP(AIPDebut), fin = LireAdresseIP(AIPFin);
    // EstMembre stops at the first start that is not below the address, so the row marked as start
    // must carry the lower end.
    if (ComparerAdresses(debut, fin) > 0)
        std::swap(debut, fin);

    // The end row is added first because the start row has to store its number.
    TypeBlackListageCSPrivilegeIP entreeFin;
    AffecterAdresse(entreeFin, fin);
    entreeFin.Debut = false;
    entreeFin.Fin = true;
    entreeFin.Privilege = APrivilege;
    entreeFin.NumeroFinIntervalle = 0;
    // Only rows with Interdiction at 1 count as membership in EstMembre, so the end row stays out
    // of its searches and is reached through its number alone.
    entreeFin.Interdiction = 0;
    const quint32 numeroFin = FTableBlackListageCSPrivilegeIP->Ajouter(entreeFin);

    TypeBlackListageCSPrivilegeIP entreeDebut;
    AffecterAdresse(entreeDebut, debut);
    entreeDebut.Debut = true;
    entreeDebut.Fin = false;
    entreeDebut.Privilege = APrivilege;
    entreeDebut.NumeroFinIntervalle = numeroFin;
    entreeDebut.Interdiction = 1;
    FTableBlackListageCSPrivilegeIP->Ajouter(entreeDebut);

    // EstMembre asks the hash table first and stops on a no; without this mark the range would be
    // in the table but never found.
    FTableHashCodingIP.MarquerPlage(debut, fin, APrivilege);
}

void TClassBlackListageClientServeur::AutorisationIP(const QString &AIP,
                                                     TypeParametreSecuriteClientServeur APrivilege)
{
    if (!CategorieValide(APrivilege))
        return;
    const TypeAdresseIP adresse = LireAdresseIP(AIP);
    TypeBlackListageCSPrivilegeIP entree;
    AffecterAdresse(entree, adresse);
    // One row is both start and end. Debut has to be true for the exact search in EstMembre to
    // find it.
    entree.Debut = true;
    entree.Fin = true;
    entree.Privilege = APrivilege;
    entree.Interdiction = 1;
    FTableBlackListageCSPrivilegeIP->Ajouter(entree);
    FTableHashCodingIP.MarquerAdresse(adresse, APrivilege);
}

void TClassBlackListageClientServeur::InterdictionApplication(
    TypeParametreSecuriteClientServeur APrivilege, TypeParametreSecuriteClientServeur AInterdiction)
{
    // A rule row, not a membership: the address keeps its default, and the hash table needs no
    // mark because EstUneIPClientAutorise finds these rows through another index.
    TypeBlackListageCSPrivilegeIP entree;
    entree.Debut = false;
    entree.Fin = false;
    entree.Privilege = APrivilege;
    entree.Interdiction = AInterdiction;
    FTableBlackListageCSPrivilegeIP->Ajouter(entree);
}

bool TClassBlackListageClientServeur::EstDansCategorie(
    const QString &AIp, TypeParametreSecuriteClientServeur ACategorie) const
{
    return EstDansCategorie(LireAdresseIP(AIp), ACategorie);
}

bool TClassBlackListageClientServeur::EstDansCategorie(const TypeAdresseIP &aAdresse,
                                                       int aCategorie) const
{
    // Only one of the two lists is in force at a time. The category that is not managed holds
    // every address, and its rows are not consulted.
    if (aCategorie == ParametreSecuriteClientServeur_AdresseControlee && FGererParInterdiction)
        return true;
    if (aCategorie == ParametreSecuriteClientServeur_AdresseInderdite && !FGererParInterdiction)
        return true;
    return CategorieValide(aCategorie) && EstMembre(aAdresse, aCategorie);
}

bool TClassBlackListageClientServeur::EstMembre(const TypeAdresseIP &aAdresse, int aCategorie) const
{
    // A no from the hash table is final and saves the table search; a yes only makes the address a
    // candidate, which the rows must confirm.
    if (!FTableHashCodingIP.EstCandidate(aAdresse, aCategorie))
        return false;
    const auto *index = FTableBlackListageCSPrivilegeIP->IndexDebut;

    // A single address or a range start equal to the address.
    TypeBlackListageCSPrivilegeIP cle;
    AffecterAdresse(cle, aAdresse);
    cle.Privilege = quint32(aCategorie);
    cle.Interdiction = 1;
    cle.Debut = true;
    if (index->Chercher(cle) != 0)
        return true;

    // A range starting below the address and ending at or above it. Only the category's
    // starts below the address can hold it; they follow each other in this index.
    const quint32 valeur = aAdresse.Valeur();
    // The address goes back to its default while the category stays, so the walk begins at the
    // lowest start of that category.
    AffecterAdresse(cle, TypeAdresseIP{});
    auto iterateur = index->ItererDepuis(cle);
    while (iterateur.Suivant()) {
        const TypeBlackListageCSPrivilegeIP &debut = iterateur.Article();
        if (debut.Privilege != cle.Privilege || debut.Interdiction != 1 || !debut.Debut ||
            AdresseDe(debut).Valeur() >= valeur)
            break;
        // A row without an end number covers its own address only, and that address is below the
        // one sought.
        if (debut.NumeroFinIntervalle == 0)
            continue;
        const auto *fin = FTableBlackListageCSPrivilegeIP->Article(debut.NumeroFinIntervalle);
        if (fin && AdresseDe(*fin).Valeur() >= valeur)
            return true;
    }
    return false;
}

void TClassBlackListageClientServeur::EffacerIP()
{
    // The application rules live in the same table and go as well. The hash marks are cleared with
    // the rows so that both keep describing the same addresses.
    FTableBlackListageCSPrivilegeIP->Vider();
    FTableHashCodingIP.Effacer();
}

// ---------------------------------------------------------------------------------------
// Address and machine records

const TypeBlackListageCSIP *
TClassBlackListageClientServeur::Enregistrement(const QString &AIp,
                                                const QString &AIdentifiantMachine) const
{
    const quint32 numero = ChercherEnregistrement(LireAdresseIP(AIp), AIdentifiantMachine);
    return FTableBlackListageCSIP->Article(numero);
}

quint32 TClassBlackListageClientServeur::ChercherEnregistrement(const TypeAdresseIP &aAdresse,
                                                                const QString &aIdentifiant) const
{
    // The key is the address together with the identifier; an empty identifier designates the
    // address's own record, not any of its machines.
    TypeBlackListageCSIP cle;
    AffecterAdresse(cle, aAdresse);
    cle.IdentifiantMachine = aIdentifiant;
    return FTableBlackListageCSIP->IndexCle->Chercher(cle);
}

bool TClassBlackListageClientServeur::EstSuspendu(const TypeAdresseIP &aAdresse,
                                                  const QString &aIdentifiant)
{
    // Disabling takes effect at once, even for records still marked as suspended.
    if (FDesactiverLaBlackListe)
        return false;
    // Done before the search, because the record deleted here can be the very one asked about, and
    // a number found earlier would then be stale.
    SupprimerPlusAncienSiPerime();
    const quint32 numero = ChercherEnregistrement(aAdresse, aIdentifiant);
    const TypeBlackListageCSIP *enregistrement = FTableBlackListageCSIP->Article(numero);
    if (!enregistrement || !enregistrement->EnBlacklist)
        return false;
    const bool machine = !aIdentifiant.isEmpty();
    if (DelaiDepasse(Maintenant(), enregistrement->DateDeDernierEvenement,
                     FDelaiSortieBlackList[machine])) {
        // The first check after the delay closes the suspension. The date is set to now, so the
        // record's time in the table starts again from here.
        TerminerSuspension(numero, true, Texte(ressources::SEC_DelaiBlacklistageDepasse));
        return false;
    }
    return true;
}

void TClassBlackListageClientServeur::TerminerSuspension(quint32 aNumero, bool aFixerDate,
                                                         const QString &aRaison)
{
    // Work is done on a copy that Modifier writes back; the copy also keeps the address and
    // identifier for the steps that follow.
    TypeBlackListageCSIP enregistrement = FTableBlackListageCSIP->LireOuErreur(aNumero);
    const bool machine = !enregistrement.IdentifiantMachine.isEmpty();
    // The exit value is signed, so a negative setting is raised to 0 before it becomes unsigned.
    const quint32 valeurSortie = quint32(std::max(0, FValeurSortieBlacklistage[machine]));
    // The drop is what the address record must lose in turn: 30 points with an exit value of 10
    // give 20. The test keeps the unsigned subtraction from wrapping round.
    const quint32 baisse = enregistrement.PointBlackList > valeurSortie
                               ? enregistrement.PointBlackList - valeurSortie
                               : 0;
    enregistrement.EnBlacklist = false;
    enregistrement.PointBlackList = valeurSortie;
    if (aFixerDate)
        enregistrement.DateDeDernierEvenement = Maintenant();
    FTableBlackListageCSIP->Modifier(aNumero, enregistrement);
    // The address record is not created for this if it is missing. With aCreer false nothing is
    // added, so Plafonner does not run and aNumero remains valid for the two log calls below.
    if (machine)
        ModifierPoints(AdresseDe(enregistrement), QString(), baisse, false, aFixerDate, aRaison,
                       false);
    ConsignerSuspension(aNumero, true);
    Journaliser(aNumero, ressources::SEC_Deblacklistage, aRaison);
}

void TClassBlackListageClientServeur::ModifierPoints(const TypeAdresseIP &aAdresse,
                                                     QString aIdentifiant, quint32 aPoints,
                                                     bool aAjouter, bool aFixerDate,
                                                     const QString &aRaison, bool aCreer)
{
    // In this mode machine records are neither read nor written; points go to the address record
    // instead.
    if (FBLackListageUniquementParIP)
        aIdentifiant.clear();
    const bool machine = !aIdentifiant.isEmpty();
    const quint32 numero = ChercherEnregistrement(aAdresse, aIdentifiant);
    // Taking a machine's share back must not create an address record that is already gone.
    if (numero == 0 && !aCreer)
        return;

    TypeBlackListageCSIP enregistrement;
    if (numero != 0) {
        enregistrement = FTableBlackListageCSIP->LireOuErreur(numero);
    } else {
        AffecterAdresse(enregistrement, aAdresse);
        enregistrement.IdentifiantMachine = aIdentifiant;
    }

    // Exempt addresses still get a record, but with no points and no suspension, so it appears in
    // the displays and counts towards the limit on the number of records.
    if (FDesactiverLaBlackListe ||
        EstDansCategorie(aAdresse, ParametreSecuriteClientServeur_AdressePrivilegiee)) {
        enregistrement.PointBlackList = 0;
        enregistrement.EnBlacklist = false;
        if (aFixerDate)
            enregistrement.DateDeDernierEvenement = Maintenant();
        if (numero != 0) {
            FTableBlackListageCSIP->Modifier(numero, enregistrement);
        } else {
            FTableBlackListageCSIP->Ajouter(enregistrement);
            Plafonner();
        }
        return;
    }

    // A suspended record ignores events until its suspension ends.
    if (numero != 0 && enregistrement.EnBlacklist)
        return;
    // The sum is made in 64 bits and held at the maximum, so a large malus cannot wrap to a small
    // total: 4294967290 plus 10 gives 4294967295.
    if (aAjouter)
        enregistrement.PointBlackList = quint32(std::min<quint64>(
            quint64(enregistrement.PointBlackList) + aPoints, std::numeric_limits<quint32>::max()));
    else
        enregistrement.PointBlackList =
            enregistrement.PointBlackList > aPoints ? enregistrement.PointBlackList - aPoints : 0;
    // Reaching the limit is enough: with a limit of 10 and a malus of 5, the second failure
    // suspends. While the limit is still at its initial 0, any record that gets here is suspended.
    const bool suspendu = enregistrement.PointBlackList >= FLimiteBlackListage[machine];
    enregistrement.EnBlacklist = suspendu;
    // Records already suspended returned above, so this counts entries into suspension and not the
    // events received during one.
    if (suspendu)
        ++enregistrement.NombreEntreeEnBlackList;
    // Events during a suspension do not get this far, so they leave the date alone and cannot
    // prolong it.
    if (aFixerDate)
        enregistrement.DateDeDernierEvenement = Maintenant();

    // The record is written before it is logged, because ConsignerSuspension and Journaliser read
    // it again by its number.
    if (numero != 0) {
        FTableBlackListageCSIP->Modifier(numero, enregistrement);
        if (suspendu) {
            ConsignerSuspension(numero, false);
            Journaliser(numero, ressources::SEC_Blacklistage, aRaison);
        }
        return;
    }
    const quint32 nouveau = FTableBlackListageCSIP->Ajouter(enregistrement);
    if (suspendu) {
        ConsignerSuspension(nouveau, false);
        Journaliser(nouveau, ressources::SEC_Blacklistage, aRaison);
    }
    // Comes last because it can delete a record, and the new one has to be logged while it is
    // certain to exist.
    Plafonner();
}

void TClassBlackListageClientServeur::SupprimerPlusAncienSiPerime()
{
    // Rank 1 of the date index is the record whose last event is oldest; on an empty table there
    // is no record and nothing happens. At most one stale record goes per check, which keeps
    // checks cheap, and PurgerBlackList does the full sweep.
    const quint32 numero = FTableBlackListageCSIP->IndexDate->ParRang(1);
    const TypeBlackListageCSIP *plusAncien = FTableBlackListageCSIP->Article(numero);
    if (plusAncien && DelaiDepasse(Maintenant(), plusAncien->DateDeDernierEvenement,
                                   FDelaiDePermanenceDansLaBlackListe))
        SupprimerEnregistrement(numero);
}

// A machine record gives its points back to its address record before it goes.
void TClassBlackListageClientServeur::SupprimerEnregistrement(quint32 aNumero)
{
    // The record is copied out first, because its address and points are needed after the row is
    // deleted.
    TypeBlackListageCSIP enregistrement;
    if (!FTableBlackListageCSIP->Lire(aNumero, enregistrement))
        return;
    FTableBlackListageCSIP->Supprimer(aNumero);
    // The address record keeps its date, so giving points back does not make it look recently
    // active and delay its own removal.
    if (!enregistrement.IdentifiantMachine.isEmpty())
        ModifierPoints(AdresseDe(enregistrement), QString(), enregistrement.PointBlackList, false,
                       false, Texte(ressources::SEC_PurgeBlacklist), false);
}

void TClassBlackListageClientServeur::Plafonner()
{
    // Each addition to this table is followed by this call, so removing one record is enough: with
    // a limit of 500, the 501st pushes out the oldest. After the limit is lowered, the table does
    // not shrink at once. The count is widened to compare it with a signed limit.
    if (qint64(FTableBlackListageCSIP->Nombre()) > FLimiteNombreEnregistrementBlackList)
        SupprimerEnregistrement(FTableBlackListageCSIP->IndexDate->ParRang(1));
}

void TClassBlackListageClientServeur::EffacerBlacklist()
{
    // Address and machine records vanish together, so no points are given back and no end of
    // suspension is logged.
    FTableBlackListageCSIP->Vider();
}

int TClassBlackListageClientServeur::LeverSuspensions(const QString &AIp, const QString &ARaison)
{
    const TypeAdresseIP adresse = LireAdresseIP(AIp);
    TypeBlackListageCSIP cle;
    AffecterAdresse(cle, adresse);
    int levees = 0;
    // Each record is read again by its number, since ending a machine's suspension also changes
    // the address record and the dates.
    for (quint32 numero : FTableBlackListageCSIP->IndexDate->Numeros()) {
        const TypeBlackListageCSIP *e = FTableBlackListageCSIP->Article(numero);
        // The identifier is left out of the comparison, so the address's own record and those of
        // its machines all match.
        if (e && e->EnBlacklist && e->IP_1 == cle.IP_1 && e->IP_2 == cle.IP_2 &&
            e->IP_3 == cle.IP_3 && e->IP_4 == cle.IP_4) {
            TerminerSuspension(numero, true, ARaison);
            ++levees;
        }
    }
    return levees;
}

qint64 TClassBlackListageClientServeur::SecondesRestantes(
    const TypeBlackListageCSIP &AEnregistrement) const
{
    if (!AEnregistrement.EnBlacklist)
        return 0;
    const TDateTime fin = AEnregistrement.DateDeDernierEvenement +
                          FDelaiSortieBlackList[!AEnregistrement.IdentifiantMachine.isEmpty()];
    // Rounded up so that a suspension still running never shows 0: 59.2 s left gives 60. One that
    // has expired but is not closed yet would be negative and gives 0.
    return std::max<qint64>(0, qint64(std::ceil((fin - Maintenant()) / platform::UneSeconde)));
}

void TClassBlackListageClientServeur::PurgerBlackList()
{
    // One instant serves the whole sweep, so all records are judged by the same time.
    const TDateTime maintenant = Maintenant();
    const QString raison = Texte(ressources::SEC_PurgeBlacklist);
    for (quint32 numero : FTableBlackListageCSIP->IndexDate->Numeros()) {
        const TypeBlackListageCSIP *enregistrement = FTableBlackListageCSIP->Article(numero);
        if (!enregistrement)
            continue;
        // Removal is tested before the end of suspension, so a record past its time in the table
        // goes even if still marked as suspended. With the initial delays, an address suspended at
        // minute 0 is released by a purge at minute 3 and deleted by one at minute 11.
        if (DelaiDepasse(maintenant, enregistrement->DateDeDernierEvenement,
                         FDelaiDePermanenceDansLaBlackListe)) {
            SupprimerEnregistrement(numero);
            continue;
        }
        const bool machine = !enregistrement->IdentifiantMachine.isEmpty();
        // The purge leaves the date unchanged, unlike EstSuspendu, so that repeated purges or
        // displays do not keep a record in the table longer.
        if (enregistrement->EnBlacklist &&
            DelaiDepasse(maintenant, enregistrement->DateDeDernierEvenement,
                         FDelaiSortieBlackList[machine]))
            TerminerSuspension(numero, false, raison);
    }
}

void TClassBlackListageClientServeur::ConsignerResultatConnexion(const QString &aNomEvenement,
                                                                 const QString &aIp, bool aEchec)
{
    // Only these two events have a log line; any other name leaves the pointer null and nothing is
    // written.
    const char *genre = aNomEvenement == QLatin1String(evenements_blacklistage::Identification)
                            ? "identification"
                        : aNomEvenement == QLatin1String(evenements_blacklistage::Authentification)
                            ? "authentication"
                            : nullptr;
    if (!genre)
        return;
    // One fixed form per kind with the address last, so that fail2ban's "from <HOST>$"
    // matches it and nothing the peer sends can come after the address.
    if (aEchec)
        platform::ConsignerAvertissement(
            QStringLiteral("Failed %1 from %2").arg(QLatin1String(genre), aIp));
    else
        platform::ConsignerInfo(
            QStringLiteral("Accepted %1 from %2").arg(QLatin1String(genre), aIp));
}

void TClassBlackListageClientServeur::ConsignerSuspension(quint32 aNumero, bool aLevee) const
{
    const TypeBlackListageCSIP *e = FTableBlackListageCSIP->Article(aNumero);
    if (!e)
        return;
    const QString adresse =
        QStringLiteral("%1.%2.%3.%4").arg(e->IP_1).arg(e->IP_2).arg(e->IP_3).arg(e->IP_4);
    // An address record applies whatever the machine, and the text says so instead of showing an
    // empty name.
    const QString machine = e->IdentifiantMachine.isEmpty()
                                ? QStringLiteral("any machine")
                                : QStringLiteral("machine \"%1\"").arg(e->IdentifiantMachine);
    if (aLevee) {
        platform::ConsignerNotice(
            QStringLiteral("Suspension lifted for %1 of address %2").arg(machine, adresse));
        return;
    }
    const bool parMachine = !e->IdentifiantMachine.isEmpty();
    // The delay is in days and is shown in seconds: the initial two minutes of an address record
    // read as 120.
    const qint64 secondes = qRound64(FDelaiSortieBlackList[parMachine] / platform::UneSeconde);
    // All values go into a single arg() call, which fills the places in one pass, so a "%1" inside
    // a machine identifier is not replaced by another value.
    platform::ConsignerAvertissement(
        QStringLiteral("Suspended address %1 (%2) for %3 s with %4 points (limit %5)")
            .arg(adresse, machine, QString::number(secondes), QString::number(e->PointBlackList),
                 QString::number(FLimiteBlackListage[parMachine])));
}

void TClassBlackListageClientServeur::Journaliser(quint32 aNumero, const TRessourceTexte &aTitre,
                                                  const QString &aRaison) const
{
    // The journal is an optional extension looked up at each call; without it the entry is skipped
    // and the suspension itself is unaffected.
    const auto journal =
        TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(guids::IJournauxEvenements);
    if (!journal)
        return;
    const TypeBlackListageCSIP *enregistrement = FTableBlackListageCSIP->Article(aNumero);
    if (!enregistrement)
        return;
    // The values are used strictly in order: reason, machine, then the four address parts. The
    // placeholders of the message text must follow the same order.
    const QString message =
        Formater(Texte(ressources::SEC_MessageBlacklistage),
                 {aRaison, enregistrement->IdentifiantMachine,
                  QString::number(enregistrement->IP_1), QString::number(enregistrement->IP_2),
                  QString::number(enregistrement->IP_3), QString::number(enregistrement->IP_4)});
    journal->Ecrire(categories_journal::Securite, Texte(ressources::JE_Informations), Texte(aTitre),
                    message, 1);
}

// ---------------------------------------------------------------------------------------
// Display

QString TClassBlackListageClientServeur::ProduireChainePourAffichageBlackListIP()
{
    // Purging first closes expired suspensions and drops old records, so the text shows the state
    // as of now; it also means that a display modifies the table.
    PurgerBlackList();
    const QString &separateur = FSeparateurPourAffichage;
    const QString enListe = Texte(ressources::SEC_EnBlackListe);
    const QString horsListe = Texte(ressources::SEC_NoBlackListe);
    QString resultat;
    for (const auto lu : *FTableBlackListageCSIP->IndexDate) {
        const TypeBlackListageCSIP &e = lu.Enregistrement;
        // Every record gives six fields, each followed by the separator, the last one included.
        // There is no mark between records, so a reader has to count by six.
        resultat += (e.EnBlacklist ? enListe : horsListe) + separateur;
        resultat += AdresseDe(e).Texte() + separateur;
        resultat += e.IdentifiantMachine + separateur;
        resultat += platform::FormatHeure(e.DateDeDernierEvenement) + separateur;
        resultat += QString::number(e.NombreEntreeEnBlackList) + separateur;
        resultat += QString::number(e.PointBlackList) + separateur;
    }
    return resultat;
}

QString TClassBlackListageClientServeur::ProduireChainePourAffichageHTMLBlackListIP()
{
    PurgerBlackList();
    // The caller passes the opening tag with its class and width, and the helper adds only the
    // closing one.
    const auto cellule = [](const QString &ouverture, const QString &contenu) {
        return ouverture + contenu + QStringLiteral("</TD>");
    };
    QString resultat = QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"0\">"
                                      "<TR align=center>");
    resultat +=
        cellule(QStringLiteral("<TD class=titre width=74px>"), Texte(ressources::SEC_TitreHeure));
    resultat +=
        cellule(QStringLiteral("<TD class=titre width=240px>"), Texte(ressources::SEC_TitreIP));
    resultat +=
        cellule(QStringLiteral("<TD class=titre width=34px>"), Texte(ressources::SEC_TitreEtat));
    resultat += cellule(QStringLiteral("<TD class=titre width=48px>"),
                        Texte(ressources::SEC_TitreNbSuspensions));
    resultat += cellule(QStringLiteral("<TD class=titreborddroit width=48px>"),
                        Texte(ressources::SEC_TitrePoints));
    resultat += QStringLiteral("</TR>");
    // The five cells of each row must keep the order of the headings above: time, address, state,
    // number of suspensions, points.
    for (const auto lu : *FTableBlackListageCSIP->IndexDate) {
        const TypeBlackListageCSIP &e = lu.Enregistrement;
        resultat += QStringLiteral("<TR>");
        resultat += cellule(QStringLiteral("<TD class=contenubordgauche>"),
                            platform::FormatHeure(e.DateDeDernierEvenement));
        QString adresse = AdresseDe(e).Texte();
        // The machine has no column of its own, so its identifier is joined to the address; an
        // address record shows the address alone.
        if (!e.IdentifiantMachine.isEmpty())
            adresse += QStringLiteral(" - ") + e.IdentifiantMachine;
        resultat += cellule(QStringLiteral("<TD class=contenu>"), adresse);
        if (e.EnBlacklist)
            resultat +=
                cellule(QStringLiteral("<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>"),
                        Texte(ressources::SEC_MarqueSuspendu));
        else
            resultat += cellule(QStringLiteral("<TD class=contenu>"), QStringLiteral("&nbsp;"));
        resultat += cellule(QStringLiteral("<TD align=\"center\" class=contenu>"),
                            QString::number(e.NombreEntreeEnBlackList));
        resultat += cellule(QStringLiteral("<TD align=\"center\" class=contenuborddroit>"),
                            QString::number(e.PointBlackList));
        resultat += QStringLiteral("</TR>");
    }
    resultat += QStringLiteral("</TABLE>");
    return resultat;
}
