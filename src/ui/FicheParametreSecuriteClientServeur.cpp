/*
 * Edits the security settings on a page with an address tab, a connections tab and a level slider.
 * FSaisie holds the values being edited: Charger reads them from the administration object's text
 * and copies them to the controls, while a user's change goes through Appliquer, which copies the
 * controls back and sends the whole text at once, with no confirmation step. FAppliquerChangements
 * keeps the first path from setting off the second. The connections tab is filled separately, from
 * the administration object's display text, when it is opened or refreshed.
 */
#include "ui/FicheParametreSecuriteClientServeur.h"

#include "platform/Ressources.h"
#include "platform/Retraduction.h"
#include "security/I_AdminParametresSecuriteClientServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "ui/Const_FenetresSecurite.h"
#include "ui/FichePanneauControleSecuriteClientServeur.h"
#include "ui/ListeAdressesSecurite.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonSkin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Texte;

namespace
{
constexpr int HAUTEUR_TITRE = 28;
// BLEU is for privileged addresses, VERT for filtered or authorised ones, ROUGE for forbidden
// ones, and GRIS for the filter lists while filtering is off.
const QColor BLEU(0, 0, 200);
const QColor VERT(0, 128, 0);
const QColor ROUGE(200, 0, 0);
const QColor GRIS(Qt::gray);

// The title and the three description lines of a level, prefixed with "- ".
struct TTextesNiveau {
    QString Titre;
    QString Lignes[3];
};

// Level 1 or lower gives the disabled texts. Higher levels index the tables by level minus two,
// capped at level 4: level 3 gives rank 1, so PS_NiveauMoyen, PS_Blocage3Essais,
// PS_Journalisation30 and " (100)". The figures in brackets are only shown here; changing them
// changes no limit in this code.
TTextesNiveau TextesNiveau(int aNiveau)
{
    const QString tiret = QStringLiteral("- ");
    if (aNiveau <= 1)
        return {Texte(ressources::PS_Desactive),
                {tiret + Texte(ressources::PS_AucuneProtectionIdentifiants),
                 tiret + Texte(ressources::PS_AucuneJournalisation),
                 tiret + Texte(ressources::PS_AucuneProtectionUdp)}};
    static const TRessourceTexte *const titres[] = {
        &ressources::PS_NiveauFaible, &ressources::PS_NiveauMoyen, &ressources::PS_NiveauEleve};
    static const TRessourceTexte *const blocages[] = {&ressources::PS_Blocage5Essais,
                                                      &ressources::PS_Blocage3Essais,
                                                      &ressources::PS_Blocage5Minutes};
    static const char *const limites[] = {" (200)", " (100)", " (50)"};
    const int rang = qMin(aNiveau, 4) - 2;
    return {Texte(*titres[rang]),
            {tiret + Texte(ressources::PS_ProtectionIdentifiants) + QLatin1Char(' ') +
                 Texte(*blocages[rang]),
             tiret + Texte(aNiveau >= 4 ? ressources::PS_Journalisation10
                                        : ressources::PS_Journalisation30),
             tiret + Texte(ressources::PS_LimitationUdp) + QLatin1String(limites[rang])}};
}

TListeAdressesSecurite *ListeDansGroupe(QBoxLayout *aDisposition, TListeAdressesSecurite *aListe)
{
    aListe->setMinimumHeight(90);
    aDisposition->addWidget(aListe, 1);
    return aListe;
}
// Entry i is the caption of level i + 1, in the same order as FLegendes.
const TRessourceTexte *const LEGENDES_NIVEAUX[] = {&ressources::PS_Desactive,
                                                   &ressources::PS_Faible, &ressources::PS_Moyen,
                                                   &ressources::PS_Eleve};
} // namespace

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(
    TServeurSecurite aServeur, bool aEditionRelais, QWidget *aParent)
    : QWidget(aParent), FServeur(aServeur.Facette<IActivationServeur>()),
      FEditionRelais(aEditionRelais), FBandeau(new TBandeauTitre(this)),
      FBtnAide(new TBoutonSkin(QString(), FBandeau)), FOnglets(new QTabWidget(this))
{
    FBandeau->DefinirTaillePolice(10);
    FBandeau->setFixedHeight(HAUTEUR_TITRE);
    FBtnAide->setFixedSize(22, 20);
    FBtnAide->setToolTip(IdentifiantAide());
    FBandeau->Disposition()->addWidget(FBtnAide);

    FPanneau = new TFichePanneauControleSecuriteClientServeur(
        aServeur.Facette<IBlackListageServeur>(), FOnglets);
    // The panel's refresh button comes back here for its data. The panel is a child of the tabs,
    // themselves a child of this page, so it does not outlive the captured pointer.
    FPanneau->SurDemandeRafraichissement = [this] { RemplirPanneau(); };
    // The order of insertion gives the tab indexes, which must agree with OngletAdresses and
    // OngletConnexions.
    FOnglets->addTab(CreerOngletAdresses(), QString());
    FOnglets->addTab(FPanneau, QString());

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    disposition->addWidget(FBandeau);
    disposition->addWidget(FOnglets, 1);
    disposition->addWidget(CreerGroupeNiveau());

    // Connected only now because inserting the first tab already changes the current index, and
    // SurChangementOnglet needs FGroupeNiveau, which CreerGroupeNiveau has just created.
    connect(FOnglets, &QTabWidget::currentChanged, this,
            [this](int aOnglet) { SurChangementOnglet(aOnglet); });
    FCurseur->setValue(3);
    AfficherNiveau(3);
    Charger();
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
}

void TFicheParametreSecuriteClientServeur::Retraduire()
{
    FBtnAide->setText(Texte(ressources::PS_Aide));
    FBandeau->DefinirTitre(Texte(ressources::PS_Titre));
    FOnglets->setTabText(OngletAdresses, Texte(ressources::PS_OngletAdresses));
    FOnglets->setTabText(OngletConnexions, Texte(ressources::PS_OngletConnexions));
    FGroupePrivilegiees->setTitle(Texte(ressources::PS_PrivilegierAdresses));
    FGroupeFiltrage->setTitle(Texte(ressources::PS_FiltrageApplications));
    FLabelServeurHttp->setText(Texte(ressources::PS_ConnecterQuarimoNet));
    FCaseServeurHttp->setText(Texte(ressources::PS_InterdireClient));
    FLabelRelais->setText(Texte(ressources::PS_ConnecterRelais));
    FCaseRelais->setText(Texte(ressources::PS_InterdireClient));
    FGroupeControlees->setTitle(Texte(ressources::PS_AdressesControlees));
    FRadioInterdiction->setText(Texte(ressources::PS_GererParInterdiction));
    FRadioAutorisation->setText(Texte(ressources::PS_GererParAutorisation));
    FGroupeNiveau->setTitle(Texte(ressources::PS_ControleAdresses));
    for (int i = 0; i < 4; ++i)
        FLegendes[i]->setText(Texte(*LEGENDES_NIVEAUX[i]));
    // The title and description lines are built from the level, so they are written again through
    // AfficherNiveau.
    AfficherNiveau(FCurseur->value());
}

TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() = default;

QString TFicheParametreSecuriteClientServeur::IdentifiantAide() const
{
    return FEditionRelais ? QStringLiteral("MFicheParametreSecuriteRelais")
                          : QStringLiteral("MFicheParametresSecurite");
}

QWidget *TFicheParametreSecuriteClientServeur::CreerOngletAdresses()
{
    auto *onglet = new QWidget;
    auto *disposition = new QHBoxLayout(onglet);

    FGroupePrivilegiees = new QGroupBox(onglet);
    auto *dispPrivilegiees = new QVBoxLayout(FGroupePrivilegiees);
    FListePrivilegiee = ListeDansGroupe(
        dispPrivilegiees,
        new TListeAdressesSecurite(FSaisie, ParametreSecuriteClientServeur_AdressePrivilegiee));
    FListePrivilegiee->DefinirCouleur(BLEU);

    FGroupeFiltrage = new QGroupBox(onglet);
    // Unchecking the title makes Qt disable the controls inside without changing their values, so
    // Appliquer still saves the two check boxes as they stand.
    FGroupeFiltrage->setCheckable(true);
    auto *dispFiltrage = new QVBoxLayout(FGroupeFiltrage);
    FLabelServeurHttp = new QLabel;
    dispFiltrage->addWidget(FLabelServeurHttp);
    FListeServeurHttp = ListeDansGroupe(
        dispFiltrage,
        new TListeAdressesSecurite(FSaisie, ParametreSecuriteClientServeur_AdresseServeurHttp));
    FCaseServeurHttp = new QCheckBox;
    dispFiltrage->addWidget(FCaseServeurHttp);
    // The relay controls are created in both modes because AfficherSaisie, MettreAJourEtats and
    // Appliquer use them unconditionally. They are hidden or shown only after the layout has given
    // them a parent: setHidden(false) on a widget without one would open it as a separate window.
    FLabelRelais = new QLabel;
    dispFiltrage->addWidget(FLabelRelais);
    FListeRelais = ListeDansGroupe(
        dispFiltrage,
        new TListeAdressesSecurite(FSaisie, ParametreSecuriteClientServeur_AdresseRelais));
    FCaseRelais = new QCheckBox;
    dispFiltrage->addWidget(FCaseRelais);
    // The relay does not filter the relays that connect to it.
    for (QWidget *w : {static_cast<QWidget *>(FLabelRelais), static_cast<QWidget *>(FListeRelais),
                       static_cast<QWidget *>(FCaseRelais)})
        w->setHidden(FEditionRelais);

    FGroupeControlees = new QGroupBox(onglet);
    auto *dispControlees = new QVBoxLayout(FGroupeControlees);
    // This starting category is provisional: MettreAJourEtats replaces it according to the
    // selected radio button.
    FListeControlee = ListeDansGroupe(
        dispControlees,
        new TListeAdressesSecurite(FSaisie, ParametreSecuriteClientServeur_AdresseInderdite));
    FRadioInterdiction = new QRadioButton;
    FRadioAutorisation = new QRadioButton;
    dispControlees->addWidget(FRadioInterdiction);
    dispControlees->addWidget(FRadioAutorisation);

    disposition->addWidget(FGroupePrivilegiees);
    disposition->addWidget(FGroupeFiltrage);
    disposition->addWidget(FGroupeControlees);

    // Appliquer does not read the addresses from the lists, so a list must have put its edit into
    // FSaisie before it calls SurChangement.
    for (TListeAdressesSecurite *liste :
         {FListePrivilegiee, FListeServeurHttp, FListeRelais, FListeControlee})
        liste->SurChangement = [this] { Appliquer(); };
    const auto changement = [this] {
        MettreAJourEtats();
        Appliquer();
    };
    // The clicked signal follows a user's action and not setChecked, so loading the values does
    // not run this handler through these buttons.
    for (QAbstractButton *bouton : {static_cast<QAbstractButton *>(FCaseServeurHttp),
                                    static_cast<QAbstractButton *>(FCaseRelais),
                                    static_cast<QAbstractButton *>(FRadioInterdiction),
                                    static_cast<QAbstractButton *>(FRadioAutorisation)})
        connect(bouton, &QAbstractButton::clicked, this, changement);
    // Loading sets the title check box too, but applies nothing then (see Appliquer).
    connect(FGroupeFiltrage, &QGroupBox::toggled, this, changement);
    return onglet;
}

QGroupBox *TFicheParametreSecuriteClientServeur::CreerGroupeNiveau()
{
    FGroupeNiveau = new QGroupBox(this);
    auto *disposition = new QGridLayout(FGroupeNiveau);
    auto *dispLegendes = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        FLegendes[i] = new QLabel;
        FLegendes[i]->setAlignment(i == 0   ? Qt::AlignLeft
                                   : i == 3 ? Qt::AlignRight
                                            : Qt::AlignHCenter);
        dispLegendes->addWidget(FLegendes[i], 1);
    }
    FCurseur = new QSlider(Qt::Horizontal);
    FCurseur->setRange(1, 4);
    // The default page step of 10 would jump from one end of the 1 to 4 range to the other.
    FCurseur->setPageStep(1);
    FCurseur->setTickPosition(QSlider::TicksBelow);
    FCurseur->setTickInterval(1);
    FCurseur->setFixedWidth(260);
    FTitreNiveau = new QLabel;
    QFont gras = FTitreNiveau->font();
    gras.setBold(true);
    FTitreNiveau->setFont(gras);
    auto *dispCurseur = new QVBoxLayout;
    dispCurseur->addLayout(dispLegendes);
    dispCurseur->addWidget(FCurseur);
    dispCurseur->addStretch();
    auto *dispLignes = new QVBoxLayout;
    dispLignes->addWidget(FTitreNiveau);
    // The reference stores each new label in FLignesNiveau; a plain copy of the pointer would
    // leave the array unset for AfficherNiveau.
    for (QLabel *&ligne : FLignesNiveau) {
        ligne = new QLabel;
        dispLignes->addWidget(ligne);
    }
    auto *cadreLegendes = new QWidget;
    cadreLegendes->setLayout(dispCurseur);
    cadreLegendes->setFixedWidth(280);
    disposition->addWidget(cadreLegendes, 0, 0);
    disposition->addLayout(dispLignes, 0, 1);
    disposition->setColumnStretch(1, 1);

    // This signal also fires when the code moves the slider. While loading, the display must
    // follow but nothing may be saved, which is why the guard is in Appliquer and the signal is
    // not blocked.
    connect(FCurseur, &QSlider::valueChanged, this, [this](int aNiveau) {
        AfficherNiveau(aNiveau);
        Appliquer();
    });
    return FGroupeNiveau;
}

void TFicheParametreSecuriteClientServeur::AfficherNiveau(int aNiveau)
{
    const TTextesNiveau textes = TextesNiveau(aNiveau);
    FTitreNiveau->setText(textes.Titre);
    for (int i = 0; i < 3; ++i)
        FLignesNiveau[i]->setText(textes.Lignes[i]);
    for (int niveau = 1; niveau <= 4; ++niveau) {
        QLabel *legende = FLegendes[niveau - 1];
        QFont police = legende->font();
        police.setBold(niveau == aNiveau);
        legende->setFont(police);
    }
    // Palette and style sheet both: the application style sheet sets a general text colour.
    const QColor couleur = aNiveau == 1 ? QColor(Qt::red) : QColor(Qt::black);
    QPalette palette = FLegendes[0]->palette();
    palette.setColor(QPalette::WindowText, couleur);
    FLegendes[0]->setPalette(palette);
    FLegendes[0]->setStyleSheet(QStringLiteral("color: %1;").arg(couleur.name()));
}

std::shared_ptr<IAdminParametresSecuriteClientServeur>
TFicheParametreSecuriteClientServeur::Admin() const
{
    // Looked up at each use and not kept; the result may be null, so Charger, Appliquer and
    // RemplirPanneau test it.
    return TSingletonDictionnaireExtensions::Obtenir<IAdminParametresSecuriteClientServeur>(
        guids::IAdminParametresSecuriteClientServeur);
}

void TFicheParametreSecuriteClientServeur::RafraichirAffichage()
{
    // Charger is also where the groups are enabled or disabled, so they follow a start or stop of
    // the server at the next call.
    Charger();
}

void TFicheParametreSecuriteClientServeur::Charger()
{
    // Setting the controls emits signals that reach Appliquer. Without this flag, moving the
    // slider from 3 to 4 would copy the still outdated check boxes over the values just read into
    // FSaisie, before they were shown.
    FAppliquerChangements = false;
    if (const auto admin = Admin())
        FSaisie.Lire(admin->ParametresEnTexte());
    // Without an administration object, FSaisie keeps its present values and these are shown.
    AfficherSaisie();
    FAppliquerChangements = true;
    // The settings change only while the relay is stopped.
    const bool modifiable = !(FServeur && FServeur->Actif());
    for (QGroupBox *groupe :
         {FGroupeNiveau, FGroupePrivilegiees, FGroupeFiltrage, FGroupeControlees})
        groupe->setEnabled(modifiable);
}

void TFicheParametreSecuriteClientServeur::AfficherSaisie()
{
    // QSlider limits the value to its range: a level of 7 would show as 4, and the next Appliquer
    // would store 4.
    FCurseur->setValue(FSaisie.NiveauSecurite);
    FGroupeFiltrage->setChecked(FSaisie.FiltrageDesApplications);
    // The two buttons share a parent, so Qt makes them exclusive: checking one unchecks the other,
    // but the checked one ignores setChecked(false). Both calls are needed so that whichever value
    // is loaded, one of them checks a button.
    FRadioInterdiction->setChecked(FSaisie.GererParInterdiction);
    FRadioAutorisation->setChecked(!FSaisie.GererParInterdiction);
    FCaseServeurHttp->setChecked(FSaisie.InterdireServeurHttp);
    FCaseRelais->setChecked(FSaisie.InterdireRelais);
    MettreAJourEtats();
    for (TListeAdressesSecurite *liste : {FListePrivilegiee, FListeServeurHttp, FListeRelais})
        liste->Reconstruire();
}

void TFicheParametreSecuriteClientServeur::MettreAJourEtats()
{
    const bool filtrage = FGroupeFiltrage->isChecked();
    FListeServeurHttp->DefinirCouleur(filtrage ? VERT : GRIS);
    FListeRelais->DefinirCouleur(filtrage ? VERT : GRIS);
    // One list serves both modes. Managing by interdiction shows the AdresseInderdite category in
    // red; managing by authorisation shows AdresseControlee in green.
    const bool interdiction = FRadioInterdiction->isChecked();
    FListeControlee->DefinirCategorie(interdiction
                                          ? ParametreSecuriteClientServeur_AdresseInderdite
                                          : ParametreSecuriteClientServeur_AdresseControlee);
    FListeControlee->DefinirCouleur(interdiction ? ROUGE : VERT);
}

void TFicheParametreSecuriteClientServeur::Appliquer()
{
    // Leaving before the copies matters as much as not sending: FSaisie must stay as it was read
    // during a load.
    if (!FAppliquerChangements)
        return;
    FSaisie.NiveauSecurite = FCurseur->value();
    FSaisie.GererParInterdiction = FRadioInterdiction->isChecked();
    FSaisie.FiltrageDesApplications = FGroupeFiltrage->isChecked();
    FSaisie.InterdireServeurHttp = FCaseServeurHttp->isChecked();
    FSaisie.InterdireRelais = FCaseRelais->isChecked();
    // Without an administration object, the change stays in FSaisie and is not sent.
    if (const auto admin = Admin())
        admin->AppliquerParametres(FSaisie.Texte());
}

void TFicheParametreSecuriteClientServeur::SurChangementOnglet(int aOnglet)
{
    // The level group and the help button are hidden on the connections tab. The panel is refilled
    // each time that tab becomes current, so it does not keep the data of an earlier visit.
    const bool connexions = aOnglet == OngletConnexions;
    FGroupeNiveau->setHidden(connexions);
    FBtnAide->setHidden(connexions);
    if (connexions)
        RemplirPanneau();
}

void TFicheParametreSecuriteClientServeur::RemplirPanneau()
{
    // The level comes from the slider, which keeps its value while hidden, and is set before the
    // fill so that the labels match the lists. Without an administration object, only the labels
    // change and the lists keep their previous content.
    FPanneau->DefinirNiveauSecurite(FCurseur->value());
    if (const auto admin = Admin())
        FPanneau->Remplir(admin->ChainePourAffichage());
}
