/*
 * Turns a stored parameters text and two expert switches into settings for a black list object and
 * a presence limiter. The text is split into entries that update the level, the address lists and
 * the switches; the level then selects a row of constants, which is pushed to whichever of the two
 * objects is attached. Construction only loads the stored values, so the address lists take effect
 * when AppliquerParametres runs after Brancher. Saving rebuilds the stored element from the
 * fields, so they must be current before any call that saves. A timer governed by the level writes
 * snapshots of both objects.
 */
#include "security/ParametreSecuriteClientServeur.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/I_JournauxEvenements.h"
#include "platform/Environnement.h"
#include "platform/Horloge.h"
#include "platform/Ressources.h"
#include "security/BlackListageClientServeur.h"
#include "security/Const_Securite.h"
#include "security/JournalConnexions.h"
#include "security/LimitationDemandeDePresence.h"
#include "security/TexteParametresSecurite.h"
#include "shell/ApplicationOrvane.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QDir>
#include <QDomDocument>
#include <algorithm>
#include <limits>

using platform::UneMinute;
using platform::UneSeconde;
namespace t = texte_parametres_securite;

namespace
{
const QString ElementParametres = QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR");
const QString ElementTousParametres = QStringLiteral("TOUSPARAMETRES");
const QString ElementModePasDeBlacklistage = QStringLiteral("MODEPASDEBLACKLISTAGE");
const QString ElementModeMachine = QStringLiteral("MODEMACHINE");

// Applied to the address threshold when counting per machine, and to both thresholds when
// nothing is to be suspended in practice.
constexpr quint32 FacteurAdresseParMachine = 100;
constexpr quint32 FacteurPasDeBlacklistage = 1000;

// What one security level sets. Level 1 only disables the suspensions and keeps every
// threshold, duration and declared event as they were.
struct TypeReglagesNiveau {
    bool DesactiverLaBlackListe;
    // When false, the threshold, points, suspension durations, record limit and event figures of
    // the row are ignored, which is why level 1 can hold zeros there. DesactiverLaBlackListe and
    // DelaiDePermanence are applied either way.
    bool FixeLesSeuils;
    quint32 SeuilMachine;
    qint32 PointsConserves;
    TDateTime DureeSuspensionAdresse;
    TDateTime DureeSuspensionMachine;
    // At levels 2 to 4 this is one minute more than the journal timer's interval: 31 minutes
    // against 30, and 11 against 10 at level 4.
    TDateTime DelaiDePermanence;
    qint32 LimiteNombreEnregistrements;
    quint32 MalusConnexion; // "Connexion" and "IdentificationMachine"
    quint32 BonusAuthentification;
    quint32 DatagrammesParSeconde;
    quint32 DureeLimitationEnSecondes;
};

// Row n - 1 holds level n, in the order of the fields. Level 4, for example, has a machine
// threshold of 300, suspensions of 10 and 5 minutes, and a limit of 50 datagrams per second with a
// 30-second limitation.
const TypeReglagesNiveau ReglagesNiveaux[4] = {
    {true, false, 0, 0, 0, 0, 59 * UneMinute, 0, 0, 0, 1000, 0},
    {false, true, 500, 300, UneMinute + 59 * UneSeconde, 59 * UneSeconde, 31 * UneMinute, 1000, 1,
     1, 200, 5},
    {false, true, 300, 200, UneMinute + 59 * UneSeconde, 59 * UneSeconde, 31 * UneMinute, 1000, 1,
     1, 100, 20},
    {false, true, 300, 200, 10 * UneMinute, 5 * UneMinute, 11 * UneMinute, 500, 2, 2, 50, 30},
};

// Nullptr for a level outside 1..4, which changes nothing of the level-dependent settings.
const TypeReglagesNiveau *Reglages(qint32 aNiveau)
{
    // The level is taken from the text as any integer, so this test alone keeps the index inside
    // the table: 1 gives row 0, 4 gives row 3, and 0 or 7 gives no row.
    if (aNiveau < 1 || aNiveau > 4)
        return nullptr;
    return &ReglagesNiveaux[aNiveau - 1];
}

// The level changes three of the five declarations: the two connection events share one malus, and
// authentication takes the bonus. The figures 100 and 500 are the same at each level that gets
// here.
void DeclarerEvenements(TClassBlackListageClientServeur &aBlackListage,
                        const TypeReglagesNiveau &aReglages)
{
    namespace e = evenements_blacklistage;
    aBlackListage.DeclarerEvenement(QString::fromUtf8(e::Connexion), false, true,
                                    aReglages.MalusConnexion, 0);
    aBlackListage.DeclarerEvenement(QString::fromUtf8(e::IdentificationMachine), true, false,
                                    aReglages.MalusConnexion, 0);
    aBlackListage.DeclarerEvenement(QString::fromUtf8(e::Identification), true, true, 100, 0);
    aBlackListage.DeclarerEvenement(QString::fromUtf8(e::Authentification), true, true, 100,
                                    aReglages.BonusAuthentification);
    aBlackListage.DeclarerEvenement(QString::fromUtf8(e::EchangeDonnees), true, true, 500, 0);
}

QString TexteBooleen(bool aValeur)
{
    return aValeur ? QStringLiteral("true") : QStringLiteral("false");
}

bool LireBooleen(const QString &aTexte)
{
    // Any text other than "true", in whatever case, reads as false, including "1" and an empty
    // element.
    return aTexte.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

// The default text stands in until a stored one is found. No black list is attached yet, so
// loading fills fields and touches nothing but the document; the level stays at 3 until
// AppliquerParametres parses the text, and the timer is configured but not started.
TParametreSecuriteClientServeur::TParametreSecuriteClientServeur(
    std::shared_ptr<IPersistanceParametresApplicatif> APersistance)
    : FPersistance(std::move(APersistance)), FParametres(TexteParametresSecuriteParDefaut()),
      FTimerJournal(std::make_unique<QTimer>())
{
    FTimerJournal->setInterval(IntervalleJournalNormal);
    // The timer is its own context object, so the connection ends with it and the lambda cannot
    // run with a dangling this.
    QObject::connect(FTimerJournal.get(), &QTimer::timeout, FTimerJournal.get(),
                     [this] { SurTimerJournal(); });
    Charger();
}

TParametreSecuriteClientServeur::~TParametreSecuriteClientServeur() = default;

// ---------------------------------------------------------------------------------------
// Stored form

void TParametreSecuriteClientServeur::Charger()
{
    if (!FPersistance)
        return;
    const QDomElement racine = FPersistance->DocumentElement();
    if (racine.isNull())
        return;
    const QDomElement parametres = racine.firstChildElement(ElementParametres);
    if (parametres.isNull())
        return;
    const QDomElement tous = parametres.firstChildElement(ElementTousParametres);
    // Only the text is replaced here. The level and lists inside it take effect when
    // AppliquerParametres parses it, which is why ChargerEtAppliquer makes both calls. An absent
    // element keeps the current value.
    if (!tous.isNull())
        FParametres = tous.text();
    const QDomElement pasDeBlacklistage =
        parametres.firstChildElement(ElementModePasDeBlacklistage);
    if (!pasDeBlacklistage.isNull())
        FModePasDeBlacklistage = LireBooleen(pasDeBlacklistage.text());
    const QDomElement machine = parametres.firstChildElement(ElementModeMachine);
    // This must come last: the setter saves, and saving rewrites the whole element from the
    // fields. Called earlier, it would overwrite the stored text and the other switch with the
    // values held before loading. With a black list attached it also clears the points and
    // reapplies the settings.
    if (!machine.isNull())
        SetModeMachine(LireBooleen(machine.text()));
}

void TParametreSecuriteClientServeur::Enregistrer()
{
    if (!FPersistance)
        return;
    QDomElement racine = FPersistance->DocumentElement();
    if (racine.isNull())
        return;
    // The search restarts from the root after each removal because a removed node no longer leads
    // to its siblings. Duplicate elements are all dropped, so one copy remains after saving.
    for (QDomElement ancien = racine.firstChildElement(ElementParametres); !ancien.isNull();
         ancien = racine.firstChildElement(ElementParametres))
        racine.removeChild(ancien);
    // QDom objects are handles on shared nodes, so these edits change the document that
    // FPersistance saves. New nodes are created by that same document in order to be inserted in
    // it.
    QDomDocument document = racine.ownerDocument();
    const auto ajouter = [&document](QDomElement &aParent, const QString &aNom,
                                     const QString &aTexte) {
        QDomElement element = document.createElement(aNom);
        element.appendChild(document.createTextNode(aTexte));
        aParent.appendChild(element);
    };
    QDomElement parametres = document.createElement(ElementParametres);
    ajouter(parametres, ElementTousParametres, FParametres);
    ajouter(parametres, ElementModePasDeBlacklistage, TexteBooleen(FModePasDeBlacklistage));
    ajouter(parametres, ElementModeMachine, TexteBooleen(FModeMachine));
    racine.appendChild(parametres);
    FPersistance->Enregistrer();
}

// ---------------------------------------------------------------------------------------
// Operations of the owner

void TParametreSecuriteClientServeur::Brancher(TClassBlackListageClientServeur *ABlackListage,
                                               TClassLimitationDemandeDePresence *ALimitation)
{
    FBlackListage = ABlackListage;
    FLimitation = ALimitation;
    // Forgets the threshold remembered for the previous object. At level 1, which sets none, the
    // new object's own threshold is then read instead of being replaced by the old one's.
    FSeuilMachine.reset();
    // These calls send the switches and the level's figures only; address ranges and application
    // interdictions are sent by AppliquerParametres.
    AppliquerParametresBlackListage();
    AppliquerParametresLimitation();
}

void TParametreSecuriteClientServeur::ChargerEtAppliquer()
{
    Charger();
    AppliquerParametres(FParametres);
}

void TParametreSecuriteClientServeur::ActualiserJournalisation()
{
    const int intervalle = FNiveauSecurite == 4 ? IntervalleJournalEleve : IntervalleJournalNormal;
    const bool actif = FNiveauSecurite >= 2 && FNiveauSecurite <= 4;
    // Setting the interval of a running QTimer restarts its countdown. Without this test, settings
    // applied every 20 minutes would keep postponing a 30-minute snapshot.
    if (FTimerJournal->interval() != intervalle)
        FTimerJournal->setInterval(intervalle);
    if (!actif)
        FTimerJournal->stop();
    else if (!FTimerJournal->isActive())
        FTimerJournal->start();
}

// ---------------------------------------------------------------------------------------
// Applying

void TParametreSecuriteClientServeur::AppliquerParametres(const QString &ATexte)
{
    // The text is kept and saved before it is parsed, so one with an unrecognised version is
    // stored as well, while the level and switches keep their values.
    FParametres = ATexte;
    Enregistrer();
    // The entries below only add to the lists, so those of the previous text are cleared first;
    // otherwise a range deleted from the text would stay in force.
    if (FBlackListage)
        FBlackListage->EffacerIP();

    bool versionReconnue = false;
    const QList<QStringList> entrees = DecouperParametresSecurite(ATexte, &versionReconnue);
    if (versionReconnue) {
        for (const QStringList &entree : entrees) {
            const QString &genre = entree.at(0);
            if (genre == QLatin1String(t::IP)) {
                // QStringList::value gives an empty string for a missing field, so a short entry
                // does not read out of bounds.
                const QString debut = entree.value(1), fin = entree.value(2);
                const auto categorie = LireParametreSecuriteClientServeur(entree.value(3));
                if (!FBlackListage)
                    continue;
                // One bound is enough to make the entry a range, and its fifth field is then
                // unused. With both bounds empty the entry forbids an application instead, and the
                // fifth field says for which category.
                if (!debut.isEmpty() || !fin.isEmpty())
                    FBlackListage->AutorisationPlageIP(debut, fin, categorie);
                else
                    FBlackListage->InterdictionApplication(
                        categorie, LireParametreSecuriteClientServeur(entree.value(4)));
            } else if (genre == QLatin1String(t::Booleen)) {
                const QString nom = entree.value(1);
                if (nom == QLatin1String(t::GererParInterdiction)) {
                    FGererParInterdiction = LireEntierDecimal(entree.value(2)) == 1;
                    if (FBlackListage)
                        FBlackListage->SetGererParInterdiction(FGererParInterdiction);
                } else if (nom == QLatin1String(t::FiltrageDesApplications)) {
                    FFiltrageDesApplications = LireEntierDecimal(entree.value(2)) == 1;
                    if (FBlackListage)
                        FBlackListage->SetFiltrageDesApplications(FFiltrageDesApplications);
                }
            } else if (genre == QLatin1String(t::NiveauSecurite)) {
                FNiveauSecurite = LireEntierDecimal(entree.value(1));
                AppliquerParametresLimitation();
            }
        }
        // Done once all entries are read, so the thresholds follow the final level and switches
        // wherever those entries stand in the text.
        AppliquerParametresBlackListage();
        AppliquerParametresLimitation();
    }
    ActualiserJournalisation();
}

void TParametreSecuriteClientServeur::AppliquerParametresBlackListage()
{
    if (!FBlackListage)
        return;
    TClassBlackListageClientServeur &b = *FBlackListage;
    // The field and the setter have opposite senses: machine mode on means that suspension is not
    // by address alone.
    b.SetBLackListageUniquementParIP(!FModeMachine);
    b.SetModePasDeBlacklistage(FModePasDeBlacklistage);
    b.SetGererParInterdiction(FGererParInterdiction);
    b.SetFiltrageDesApplications(FFiltrageDesApplications);

    // Read from the object only while nothing is remembered, that is before this method has
    // written a multiplied threshold into it.
    if (!FSeuilMachine)
        FSeuilMachine = b.LimiteBlackListage(true);
    // For a level without a row this block is skipped, but the switches above and the thresholds
    // below are still applied.
    if (const TypeReglagesNiveau *reglages = Reglages(FNiveauSecurite)) {
        b.SetDesactiverLaBlackliste(reglages->DesactiverLaBlackListe);
        b.SetDelaiDePermanenceDansLaBlackListe(reglages->DelaiDePermanence);
        if (reglages->FixeLesSeuils) {
            FSeuilMachine = reglages->SeuilMachine;
            for (bool machine : {false, true})
                b.SetValeurSortieBlacklistage(machine, reglages->PointsConserves);
            b.SetDelaiSortieBlackList(false, reglages->DureeSuspensionAdresse);
            b.SetDelaiSortieBlackList(true, reglages->DureeSuspensionMachine);
            b.SetLimiteNombreEnregistrementBlackList(reglages->LimiteNombreEnregistrements);
            DeclarerEvenements(b, *reglages);
        }
    }

    // Thresholds are derived from the level's machine threshold each time, so that applying
    // again (level 1 keeps the thresholds) never multiplies an already multiplied value.
    quint64 seuilMachine = *FSeuilMachine;
    quint64 seuilAdresse = seuilMachine;
    // By address alone, the address takes over the machine's duration and kept points: at level 4
    // it gets 5 minutes instead of 10, and both thresholds are 300. In machine mode the address
    // threshold becomes 300 * 100 = 30000.
    if (b.BLackListageUniquementParIP()) {
        b.SetDelaiSortieBlackList(false, b.DelaiSortieBlackList(true));
        b.SetValeurSortieBlacklistage(false, b.ValeurSortieBlacklistage(true));
    } else {
        seuilAdresse = seuilMachine * FacteurAdresseParMachine;
    }
    // With a base of 300 in machine mode, the thresholds become 300000 and 30000000.
    if (b.ModePasDeBlacklistage()) {
        seuilMachine *= FacteurPasDeBlacklistage;
        seuilAdresse *= FacteurPasDeBlacklistage;
    }
    // The products are computed in 64 bits and capped, since a base read from the object can
    // exceed 32 bits: 43000 * 100 * 1000 is 4300000000, above the maximum of 4294967295. A wrapped
    // value would be a far lower threshold.
    const auto plafonner = [](quint64 aValeur) {
        return quint32(std::min<quint64>(aValeur, std::numeric_limits<quint32>::max()));
    };
    b.SetLimiteBlackListage(true, plafonner(seuilMachine));
    b.SetLimiteBlackListage(false, plafonner(seuilAdresse));
}

void TParametreSecuriteClientServeur::AppliquerParametresLimitation()
{
    const TypeReglagesNiveau *reglages = Reglages(FNiveauSecurite);
    if (!FLimitation || !reglages)
        return;
    FLimitation->SetNombreSignalerPresenceParSecondeMaximum(reglages->DatagrammesParSeconde);
    FLimitation->SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(
        reglages->DureeLimitationEnSecondes);
}

// ---------------------------------------------------------------------------------------
// IAdminParametresSecuriteClientServeur

QString TParametreSecuriteClientServeur::ParametresEnTexte()
{
    return FParametres;
}

QString TParametreSecuriteClientServeur::ChainePourAffichage()
{
    const QString adresses =
        FBlackListage ? FBlackListage->ProduireChainePourAffichageBlackListIP() : QString();
    const QString saturations =
        FLimitation ? FLimitation->ProduireChainePourAffichageEvenementLimitationDemandeDePresence()
                    : QString();
    return QStringLiteral("IPPosteConnecte?") + adresses +
           QStringLiteral("?PosteConnecteIdentifie??DateHeureSaturation?") + saturations +
           QStringLiteral("?");
}

bool TParametreSecuriteClientServeur::GetModePasDeBlacklistage()
{
    return FModePasDeBlacklistage;
}

void TParametreSecuriteClientServeur::SetModePasDeBlacklistage(bool AValeur)
{
    ReglerModeExpert(FModePasDeBlacklistage, AValeur);
}

bool TParametreSecuriteClientServeur::GetModeMachine()
{
    return FModeMachine;
}

void TParametreSecuriteClientServeur::SetModeMachine(bool AValeur)
{
    ReglerModeExpert(FModeMachine, AValeur);
}

void TParametreSecuriteClientServeur::ReglerModeExpert(bool &AChamp, bool AValeur)
{
    // The field is a reference to one of the two switches and is set first, because both the
    // reapplication and the save read it. Setting the same value again also clears the points.
    AChamp = AValeur;
    if (FBlackListage) {
        // Points counted under the old thresholds mean nothing under the new ones.
        FBlackListage->EffacerBlacklist();
        AppliquerParametresBlackListage();
    }
    Enregistrer();
}

// ---------------------------------------------------------------------------------------
// Connections journal

QString TParametreSecuriteClientServeur::DossierBase() const
{
    // An explicit folder wins, then the application's data folder if the application instance
    // exists, then the folder of the executable.
    if (!FDossierBase.isEmpty())
        return FDossierBase;
    if (TInstanceApplicationOrvane::Existe())
        return TInstanceApplicationOrvane::Instance().DossierDonneesApplication();
    return platform::DossierExecutable();
}

QString TParametreSecuriteClientServeur::DossierJournalComplet() const
{
    // With base "/srv/data", folder "journal" and name "tcp" this gives "/srv/data/journal/tcp".
    // QDir::filePath returns an absolute path unchanged, so an absolute FDossierJournal bypasses
    // the base.
    return QDir::cleanPath(
        QDir(DossierBase()).filePath(FDossierJournal + QLatin1Char('/') + FNomJournal));
}

void TParametreSecuriteClientServeur::EcrireJournalConnexions()
{
    // A detached object contributes an empty text, and the snapshot is still written.
    const QString limitation =
        FLimitation
            ? FLimitation->ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence()
            : QString();
    const QString blackListe =
        FBlackListage ? FBlackListage->ProduireChainePourAffichageHTMLBlackListIP() : QString();
    TJournalConnexions(DossierJournalComplet())
        .EcrireInstantane(platform::Maintenant(), limitation, blackListe);
}

void TParametreSecuriteClientServeur::SurTimerJournal()
{
    // An exception must not leave the event loop: the failure goes to the event journal and
    // the next snapshot is tried at the next tick.
    try {
        EcrireJournalConnexions();
    } catch (const Exception &erreur) {
        const auto journal = TSingletonDictionnaireExtensions::Obtenir<IJournauxEvenements>(
            guids::IJournauxEvenements);
        // If no event journal is registered, the failure is dropped and the timer keeps running.
        if (journal)
            journal->Ecrire(categories_journal::Securite, platform::Texte(ressources::JE_Anomalie),
                            platform::Texte(ressources::SEC_JournalConnexions), erreur.Message(),
                            1);
    }
}

// ---------------------------------------------------------------------------------------
// IFournisseurLogStatistiques

QString TParametreSecuriteClientServeur::NomFichierLogStatistiques()
{
    // Subtracting 1 goes back one day, to a file that snapshots stamped with the current time no
    // longer extend.
    return TJournalConnexions(DossierJournalComplet()).CheminFichier(platform::Maintenant() - 1);
}

QString TParametreSecuriteClientServeur::NomLogStatistiques()
{
    return QStringLiteral("ConnexionsTCP");
}
