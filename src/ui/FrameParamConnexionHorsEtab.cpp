/*
 * Builds one panel per establishment, fills it from the known-servers table and writes the fields
 * back as the focus moves. The constructor creates both panels before it loads them, because the
 * button rule reads both establishments at once. One event filter, shared by the six fields,
 * decides when to store, so setting text from code changes the display without writing to the
 * table. Connecting hands the typed address and port to the shared connection information, then
 * moves the client's sequence to the chosen-server state.
 */
#include "ui/FrameParamConnexionHorsEtab.h"

#include "platform/Retraduction.h"
#include "relay/I_GestionClient.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/OvClientRelais.h"
#include "settings/I_InformationsConnexion.h"
#include "settings/XiServeursIP.h"
#include "ui/Const_EcranClient.h"
#include "ui/EcranClient.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/PanelArrondi.h"
#include "ui/skin/Skin.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
// Limits in characters, applied through setMaxLength. QLineEdit also cuts text set from code, so a
// longer stored value would be shown, and stored again, at this length.
constexpr int LONGUEUR_ADRESSE = 60;
constexpr int LONGUEUR_PORT = 32;
constexpr int LONGUEUR_DESCRIPTION = 50;
} // namespace

TFrameParamConnexionHorsEtab::TFrameParamConnexionHorsEtab(TEcranClient &aEcran, QWidget *aParent)
    : QWidget(aParent), FEcran(aEcran)
{
    setObjectName(QStringLiteral("FrameParamConnexionHorsEtab"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(10, 10, 10, 10);
    disposition->setSpacing(12);
    FLabelCommentaire = platform::TexteTraduit(new QLabel(this), ressources::EC_Commentaire);
    QFont gras = FLabelCommentaire->font();
    gras.setBold(true);
    FLabelCommentaire->setFont(gras);
    disposition->addWidget(FLabelCommentaire);
    for (int numero = 1; numero <= NombreEtablissements; ++numero)
        disposition->addWidget(CreerEtablissement(numero));
    disposition->addStretch();
    // Must come after the loop: it writes into the fields and buttons that CreerEtablissement has
    // put in FEtablissements.
    Charger();
}

TFrameParamConnexionHorsEtab::~TFrameParamConnexionHorsEtab()
{
    // The fields go after this object: their focus changes must not reach it.
    for (const TEtablissement &e : FEtablissements)
        for (QLineEdit *champ : {e.Adresse, e.Port, e.Description}) {
            champ->removeEventFilter(this);
            // The textChanged lambda has this object as its context, so this call cuts it along
            // with any other connection from the field to the view.
            champ->disconnect(this);
        }
}

// Builds the panel of establishment aNumero, counted from 1, and records its widgets at index
// aNumero - 1. The grid has the title on row 0, the three fields on rows 1 to 3 and the button in
// column 2.
QWidget *TFrameParamConnexionHorsEtab::CreerEtablissement(int aNumero)
{
    auto *panel = new TPanelArrondi(this);
    panel->DefinirCouleurFond(skin::Couleurs().Panneau);
    auto *grille = new QGridLayout(panel);
    grille->setContentsMargins(14, 10, 14, 12);
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(6);
    auto *titre = platform::TexteTraduit(new QLabel(panel),
                                         aNumero == 1 ? ressources::EC_PremierEtablissement
                                                      : ressources::EC_DeuxiemeEtablissement);
    titre->setObjectName(QStringLiteral("LabelEtablissement%1").arg(aNumero));
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    titre->setStyleSheet(QStringLiteral("color: %1;").arg(skin::Couleurs().Sombre.name()));
    grille->addWidget(titre, 0, 0, 1, 3);

    TEtablissement &e = FEtablissements[aNumero - 1];
    // Champ is a reference to the pointer inside FEtablissements, so assigning it in the loop
    // below fills the establishment's own record. A plain pointer here would leave that record
    // null.
    const struct {
        const TRessourceTexte &Libelle;
        QLineEdit *&Champ;
        int Longueur;
        const char *Nom;
    } champs[] = {
        {ressources::EC_AdresseIpOuNomDomaine, e.Adresse, LONGUEUR_ADRESSE, "EditAdresseIP"},
        {ressources::EC_PortTcp, e.Port, LONGUEUR_PORT, "EditPortTCP"},
        {ressources::EC_Description, e.Description, LONGUEUR_DESCRIPTION, "EditDescription"}};
    int ligne = 1;
    for (const auto &champ : champs) {
        grille->addWidget(platform::TexteTraduit(new QLabel(panel), champ.Libelle), ligne, 0);
        champ.Champ = new QLineEdit(panel);
        // The number completes the name: the second establishment's port field becomes
        // EditPortTCP2.
        champ.Champ->setObjectName(QLatin1String(champ.Nom) + QString::number(aNumero));
        champ.Champ->setMaxLength(champ.Longueur);
        champ.Champ->installEventFilter(this);
        grille->addWidget(champ.Champ, ligne, 1);
        ++ligne;
    }
    e.Port->setMaximumWidth(120);
    grille->setColumnStretch(1, 1);
    e.Bouton =
        platform::TexteTraduit(new TBoutonSkin(QString(), panel), ressources::EC_SeConnecter);
    e.Bouton->setObjectName(QStringLiteral("ButtonConnecter%1").arg(aNumero));
    connect(e.Bouton, &QPushButton::clicked, this,
            [this, aNumero] { ButtonConnecterClick(aNumero); });
    // After three fields ligne is 4, so the button goes on row 3, beside the description.
    grille->addWidget(e.Bouton, ligne - 1, 2, Qt::AlignRight | Qt::AlignBottom);
    // Only the address drives the button, at each change of its text. The slot goes through both
    // establishments, so no text may be set before both panels exist.
    connect(e.Adresse, &QLineEdit::textChanged, this, [this] { AppliquerRegleBoutons(); });
    return panel;
}

void TFrameParamConnexionHorsEtab::SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient)
{
    FGestionClient = std::move(aGestionClient);
}

void TFrameParamConnexionHorsEtab::Charger()
{
    for (int numero = 1; numero <= NombreEtablissements; ++numero) {
        TEtablissement &e = FEtablissements[numero - 1];
        // The search starts from a key holding only the outside flag and the number. It can stand
        // on some other entry when that number is not stored, hence the check of both values
        // below. Without a match, trouve keeps its default value and the fields are filled from
        // that.
        auto position = ServeursIP().ParCle()->ItererDepuis(
            TypeServeursIP::Creer(true, quint32(numero), {}, {}, {}));
        TypeServeursIP trouve;
        if (position.Suivant() && position.Article().HorsEtablissement &&
            position.Article().NumeroEtablissement == quint32(numero))
            trouve = position.Article();
        e.Adresse->setText(trouve.NomMachine.Texte());
        e.Port->setText(trouve.NomPort.Texte());
        e.Description->setText(trouve.Designation.Texte());
    }
    // Needed even though textChanged applies the rule: setting an empty text in an already empty
    // field emits nothing, and the button would stay enabled after the first load.
    AppliquerRegleBoutons();
}

void TFrameParamConnexionHorsEtab::AppliquerRegleBoutons()
{
    for (const TEtablissement &e : FEtablissements)
        e.Bouton->setEnabled(!e.Adresse->text().isEmpty());
}

void TFrameParamConnexionHorsEtab::Enregistrer()
{
    // Both establishments are written whichever field was left, and empty fields are stored as
    // they are.
    for (int numero = 1; numero <= NombreEtablissements; ++numero) {
        const TEtablissement &e = FEtablissements[numero - 1];
        ServeursIP().EnregistrerServeurHorsEtablissement(
            quint32(numero), TypeServeursIP::Creer(true, quint32(numero), e.Adresse->text(),
                                                   e.Port->text(), e.Description->text()));
    }
    // The table is updated even without a client manager; only the saving of the configuration is
    // then left out.
    if (FGestionClient)
        FGestionClient->EnregistrerConfiguration();
}

// Ends an entry in progress by taking the focus away. The resulting FocusOut passes through
// eventFilter, which stores the fields before this returns. The result tells whether one of the
// six fields had the focus.
bool TFrameParamConnexionHorsEtab::TerminerSaisie()
{
    for (const TEtablissement &e : FEtablissements)
        for (QLineEdit *champ : {e.Adresse, e.Port, e.Description})
            if (champ->hasFocus()) {
                champ->clearFocus();
                return true;
            }
    return false;
}

bool TFrameParamConnexionHorsEtab::eventFilter(QObject *aObjet, QEvent *aEvenement)
{
    if (aEvenement->type() == QEvent::FocusIn) {
        for (const TEtablissement &e : FEtablissements)
            if (aObjet == e.Port) {
                // An empty port starts with the client's own.
                TOvClientRelais *client = FGestionClient ? FGestionClient->Client() : nullptr;
                // A port already typed is kept. With no client available the field stays empty,
                // and the fields are stored in either case.
                if (e.Port->text().isEmpty() && client)
                    e.Port->setText(client->PortTcpServeur());
                Enregistrer();
            }
    } else if (aEvenement->type() == QEvent::FocusOut) {
        // Runs for any of the six fields, as the filter is installed on nothing else here.
        Enregistrer();
        AppliquerRegleBoutons();
    }
    // The base filter returns false, so the field still receives the event and handles its own
    // focus change.
    return QWidget::eventFilter(aObjet, aEvenement);
}

// Reads the fields themselves, not the table, so the connection uses exactly what is displayed.
void TFrameParamConnexionHorsEtab::ButtonConnecterClick(int aNumero)
{
    const TEtablissement &e = FEtablissements[aNumero - 1];
    const auto &informations = FEcran.Contexte().Informations;
    if (informations) {
        // Address and port go in before the state changes, so that whatever reacts to
        // EtatServeurChoisi finds the values of this establishment.
        informations->DefinirAdresse(e.Adresse->text());
        informations->DefinirPort(e.Port->text());
    }
    if (FEcran.Contexte().Sequence)
        FEcran.Contexte().Sequence->SetEtat(EtatServeurChoisi);
    if (informations)
        informations->DefinirReconnexionAutomatique(false);
}
