/*
 * Builds a panel that shows two listening ports and the machine's IPv4 addresses, and lets the
 * ports be changed while the server is stopped. A click on a port value lays a line edit over it;
 * the event filter turns Enter into a check and a write to the publication object, while Escape or
 * a click or tab elsewhere drops the text. The widgets are not the source of the ports:
 * RafraichirAffichage reads them back from the publication after each port command, so a refused
 * port reappears as it was. FSaisie links these steps, and non-null means an entry is open.
 */
#include "ui/FicheParametresConnexion.h"

#include "platform/Exception.h"
#include "platform/I_BoiteMessage.h"
#include "platform/Retraduction.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "session/I_ActivationServeur.h"
#include "ui/Const_Fenetres.h"
#include "ui/Const_FenetresConnexion.h"
#include "ui/VerificationPort.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/PanelSkin.h"
#include "ui/skin/PanelValeur.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QVBoxLayout>
#include <utility>

using platform::Texte;

namespace
{
constexpr int HAUTEUR_TITRE = 28;
constexpr int LARGEUR_VALEUR = 100;
constexpr int LARGEUR_LIBELLE_PORT = 220;
// Far more than the five digits of the largest port number, 65535: judging the text is left to
// VerifierPort, not to the field.
constexpr int LONGUEUR_SAISIE = 30;
constexpr int MARGE_HAUT_BOUTON = 10;

QLabel *Commentaire(QWidget *aParent)
{
    auto *label = new QLabel(aParent);
    label->setWordWrap(true);
    QFont police = label->font();
    police.setItalic(true);
    label->setFont(police);
    return label;
}
} // namespace

TFicheParametresConnexion::TFicheParametresConnexion(
    IActivationServeur *aServeur, std::shared_ptr<IAdministrationGestionPublication> aPublication,
    QWidget *aParent)
    : QWidget(aParent), FServeur(aServeur), FPublication(std::move(aPublication))
{
    setObjectName(QStringLiteral("PanelParametresConnexion"));
    FTitre = new TBandeauTitre(this);
    FTitre->DefinirTaillePolice(10);
    FTitre->setFixedHeight(HAUTEUR_TITRE);

    auto *centre = new QWidget(this);
    auto *dispCentre = new QVBoxLayout(centre);
    dispCentre->setContentsMargins(12, 4, 12, 8);
    dispCentre->setSpacing(10);
    // The TCP group also creates the address list and the second TCP port label, so both groups
    // must exist before AfficherAdresses and RafraichirAffichage run below.
    dispCentre->addWidget(CreerGroupePort(PortUdp));
    dispCentre->addWidget(CreerGroupePort(PortTcp));

    // Kept for the settings it passes on, never shown.
    FGroupBoxOptions = new QGroupBox(centre);
    FCBChargerBase = new QCheckBox(FGroupBoxOptions);
    (new QVBoxLayout(FGroupBoxOptions))->addWidget(FCBChargerBase);
    FGroupBoxOptions->hide();
    // Wired to clicked, which Qt emits for a user's click but not for setChecked: ticking the box
    // from code passes nothing on to the publication.
    connect(FCBChargerBase, &QCheckBox::clicked, this, [this] { CBChargerBaseClick(); });
    dispCentre->addWidget(FGroupBoxOptions);
    dispCentre->addStretch();

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(FTitre);
    disposition->addWidget(CreerPanelHaut());
    disposition->addWidget(centre, 1);

    AfficherAdresses(AdressesIPv4Machine());
    RafraichirAffichage();
    // Registered once the widgets exist, since Retraduire writes to labels and buttons without
    // testing a pointer. They are created without text and get their captions there.
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
}

void TFicheParametresConnexion::Retraduire()
{
    FTitre->DefinirTitre(QStringLiteral(" ") + Texte(ressources::FE_ParametresConnexion));
    FGroupBoxOptions->setTitle(Texte(ressources::PC_Options));
    FCBChargerBase->setText(Texte(ressources::PC_ChargerBase));
    FLabelMessage->setText(Texte(ressources::PC_ArretNecessaire));
    FBtnDefaut->setText(Texte(ressources::PC_Reinitialiser));
    for (const int tag : {int(PortUdp), int(PortTcp)}) {
        FLabelsPort[tag]->setText(
            Texte(tag == PortUdp ? ressources::PC_PortEcouteUDP : ressources::PC_PortEcouteTCP));
        FLabelsCommentaire[tag]->setText(
            Texte(tag == PortUdp ? ressources::PC_CommentaireUDP : ressources::PC_CommentaireTCP));
    }
    FLabelPortTCP->setText(Texte(ressources::PC_PortTCP));
    // Singular for zero or one address, plural from two on, the same rule as in AfficherAdresses.
    // It is taken from the list's count because the addresses are not kept anywhere else.
    FLabelAdresseIP->setText(
        Texte(FListAdressesIp->count() < 2 ? ressources::PC_AdresseIP : ressources::PC_AdressesIP));
}

TFicheParametresConnexion::~TFicheParametresConnexion()
{
    // An entry still open is abandoned, not confirmed: the text typed so far does not reach the
    // publication, and the save below concerns the ports it already held.
    FermerSaisie();
    // Saved whether or not a port changed.
    if (FPublication)
        FPublication->EnregistrerParametres();
}

QWidget *TFicheParametresConnexion::CreerPanelHaut()
{
    auto *haut = new QWidget(this);
    auto *disposition = new QHBoxLayout(haut);
    disposition->setContentsMargins(12, MARGE_HAUT_BOUTON, 12, 4);
    FLabelMessage = new QLabel(haut);
    FLabelMessage->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    FLabelMessage->setWordWrap(true);
    FBtnDefaut = new TBoutonSkin(QString(), haut);
    connect(FBtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
    disposition->addWidget(FLabelMessage, 1, Qt::AlignVCenter);
    disposition->addWidget(FBtnDefaut, 0, Qt::AlignTop | Qt::AlignRight);
    return haut;
}

QWidget *TFicheParametresConnexion::CreerGroupePort(int aTag)
{
    auto *groupe = new QGroupBox(this);
    groupe->setObjectName(aTag == PortUdp ? QStringLiteral("GroupBoxPortUDP")
                                          : QStringLiteral("GroupBoxPortTCP"));
    auto *grille = new QGridLayout(groupe);
    grille->setHorizontalSpacing(10);
    grille->setColumnStretch(2, 1);
    FLabelsPort[aTag] = new QLabel(groupe);
    QFont gras = FLabelsPort[aTag]->font();
    gras.setBold(true);
    FLabelsPort[aTag]->setFont(gras);
    // Both values start at the same place, whatever the labels' lengths.
    FLabelsPort[aTag]->setMinimumWidth(LARGEUR_LIBELLE_PORT);
    auto *valeur = new TPanelValeur(groupe);
    valeur->setFixedWidth(LARGEUR_VALEUR);
    valeur->setProperty("tag", aTag);
    // Pressing either value cancels an open entry, so the click that follows finds FSaisie null
    // and can open its own; PanelSaisiePortClick refuses while one is open.
    connect(valeur, &TPanelValeur::Presse, this, [this] { SortieSiEnSaisie(); });
    connect(valeur, &TPanelValeur::Clique, this, [this, aTag] { PanelSaisiePortClick(aTag); });
    FPanelsPort[aTag] = valeur;
    FLabelsCommentaire[aTag] = Commentaire(groupe);
    grille->addWidget(FLabelsPort[aTag], 0, 0);
    grille->addWidget(valeur, 0, 1);
    grille->addWidget(FLabelsCommentaire[aTag], 1, 0, 1, 3);
    // Only the TCP group carries the addresses: a client that connects directly needs both.
    if (aTag == PortTcp)
        grille->addWidget(CreerAdresses(), 2, 0, 1, 3);
    return groupe;
}

QWidget *TFicheParametresConnexion::CreerAdresses()
{
    auto *adresses = new QWidget(this);
    auto *ligne = new QHBoxLayout(adresses);
    ligne->setContentsMargins(0, 8, 0, 0);
    ligne->setSpacing(30);
    FLabelAdresseIP = new QLabel(adresses);
    FListAdressesIp = new QListWidget(adresses);
    FListAdressesIp->setFixedSize(180, 70);
    connect(FListAdressesIp, &QListWidget::itemClicked, this,
            [this] { ListAdressesIpListBoxClick(); });
    FLabelPortTCP = new QLabel(adresses);
    FLabelValeurPortTCP = new QLabel(adresses);
    QFont gras = FLabelValeurPortTCP->font();
    gras.setBold(true);
    FLabelValeurPortTCP->setFont(gras);
    // The list sits under its label; the TCP port beside them.
    for (const auto &[label, valeur] :
         {std::pair<QWidget *, QWidget *>{FLabelAdresseIP, FListAdressesIp},
          std::pair<QWidget *, QWidget *>{FLabelPortTCP, FLabelValeurPortTCP}}) {
        auto *colonne = new QVBoxLayout;
        colonne->setSpacing(4);
        colonne->addWidget(label);
        colonne->addWidget(valeur);
        colonne->addStretch();
        ligne->addLayout(colonne);
    }
    ligne->addStretch();
    return adresses;
}

QStringList TFicheParametresConnexion::AdressesIPv4Machine()
{
    // The interfaces, not a name lookup: nothing here may wait on a resolver.
    QStringList adresses;
    for (const QHostAddress &adresse : QNetworkInterface::allAddresses())
        if (adresse.protocol() == QAbstractSocket::IPv4Protocol && !adresse.isLoopback())
            adresses.append(adresse.toString());
    return adresses;
}

void TFicheParametresConnexion::AfficherAdresses(const QStringList &aAdresses)
{
    FListAdressesIp->clear();
    FListAdressesIp->addItems(aAdresses);
    FLabelAdresseIP->setText(
        Texte(aAdresses.size() < 2 ? ressources::PC_AdresseIP : ressources::PC_AdressesIP));
}

// ---------------------------------------------------------------- state

bool TFicheParametresConnexion::ServeurActif() const
{
    return FServeur && FServeur->Actif();
}

QString TFicheParametresConnexion::Port(int aTag) const
{
    if (!FPublication)
        return QString();
    return aTag == PortUdp ? FPublication->PortUdpServeur() : FPublication->PortTcpServeur();
}

void TFicheParametresConnexion::RafraichirAffichage()
{
    const bool actif = ServeurActif();
    // The ports stay visible but locked while the server runs, and the message explaining why
    // appears only then. PanelSaisiePortClick relies on this enabled state to refuse an entry, so
    // a change of the server's state has to be followed by a refresh.
    for (int tag : {PortUdp, PortTcp}) {
        FPanelsPort[tag]->setText(Port(tag));
        FPanelsPort[tag]->setEnabled(!actif);
    }
    // The TCP port is shown twice, as the editable value and beside the addresses; both are
    // refreshed together here so that they agree.
    FLabelValeurPortTCP->setText(Port(PortTcp));
    FBtnDefaut->setEnabled(!actif);
    FLabelMessage->setVisible(actif);
}

// ---------------------------------------------------------------- port entry

void TFicheParametresConnexion::PanelSaisiePortClick(int aTag)
{
    TPanelValeur *panneau = FPanelsPort[aTag];
    // One entry at a time; the enabled test matters because this command is public and can be
    // called without a click.
    if (FSaisie || !panneau->isEnabled())
        return;
    FTagSaisie = aTag;
    // The edit shares the value's parent, so the value's geometry can be used unchanged to cover
    // it exactly.
    FSaisie = new QLineEdit(panneau->parentWidget());
    FSaisie->setObjectName(QStringLiteral("SaisiePort"));
    FSaisie->setMaxLength(LONGUEUR_SAISIE);
    FSaisie->setGeometry(panneau->geometry());
    FSaisie->setText(Port(aTag));
    FSaisie->selectAll();
    FSaisie->installEventFilter(this);
    FSaisie->show();
    FSaisie->raise();
    FSaisie->setFocus(Qt::OtherFocusReason);
}

bool TFicheParametresConnexion::eventFilter(QObject *aObjet, QEvent *aEvenement)
{
    if (!FSaisie || aObjet != FSaisie)
        return QWidget::eventFilter(aObjet, aEvenement);
    if (aEvenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(aEvenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Enter on an empty field does nothing and leaves the entry open. The key is consumed
            // either way, so it cannot go on to a default button of the window.
            if (!FSaisie->text().isEmpty())
                ConfirmerSaisie();
            return true;
        }
        if (touche == Qt::Key_Escape) {
            SortieSiEnSaisie();
            return true;
        }
    } else if (aEvenement->type() == QEvent::FocusOut) {
        // A click or a tab elsewhere in the window ends the entry; leaving the window for
        // a moment does not.
        const Qt::FocusReason raison = static_cast<QFocusEvent *>(aEvenement)->reason();
        if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason ||
            raison == Qt::BacktabFocusReason)
            SortieSiEnSaisie();
    }
    // The entry may just have been closed above, but aObjet is still valid here because
    // FermerSaisie defers its deletion.
    return QWidget::eventFilter(aObjet, aEvenement);
}

void TFicheParametresConnexion::FermerSaisie()
{
    if (!FSaisie)
        return;
    QLineEdit *saisie = FSaisie;
    // Forgotten and unfiltered before it is hidden: hiding a widget that has the focus makes Qt
    // send it a FocusOut, which would otherwise come back through eventFilter into
    // SortieSiEnSaisie. The deletion is deferred because this can run inside an event of that same
    // widget.
    FSaisie = nullptr;
    saisie->removeEventFilter(this);
    saisie->hide();
    saisie->deleteLater();
}

void TFicheParametresConnexion::SortieSiEnSaisie()
{
    if (!FSaisie)
        return;
    FermerSaisie();
    RafraichirAffichage();
}

void TFicheParametresConnexion::ConfirmerSaisie()
{
    // Text and tag are copied first, since FermerSaisie clears FSaisie. Closing before the check
    // also means that a message box opens with no entry behind it.
    const QString texte = FSaisie->text();
    const int tag = FTagSaisie;
    FermerSaisie();
    try {
        const TypeVerificationPort verification =
            VerifierPort(texte, tag == PortUdp ? TypeProtocolePort::Udp : TypeProtocolePort::Tcp);
        // A message can accompany an accepted port too: it is then a warning and the port is still
        // set, whereas a refused port gives an error and changes nothing.
        if (!verification.Message.isEmpty())
            platform::BoiteMessage().Afficher(
                verification.Accepte ? platform::TypeBoiteMessage::Avertissement
                                     : platform::TypeBoiteMessage::Erreur,
                QString(), verification.Message, {platform::BoutonMessage::Ok},
                platform::BoutonMessage::Ok);
        if (verification.Accepte && FPublication) {
            if (tag == PortUdp)
                FPublication->DefinirPortUdpServeur(verification.Valeur);
            else
                FPublication->DefinirPortTcpServeur(verification.Valeur);
        }
    } catch (const Exception &e) {
        platform::AfficherErreur(QString(), e.Message());
    }
    RafraichirAffichage();
}

// ---------------------------------------------------------------- other commands

void TFicheParametresConnexion::BtnDefautClick()
{
    // A half-typed port is dropped first, so it cannot remain on top of the value that the reset
    // is about to replace.
    SortieSiEnSaisie();
    try {
        if (FPublication)
            FPublication->InitialiserPorts();
    } catch (const Exception &) {
        // The ports stay as they were; nothing to tell.
    }
    RafraichirAffichage();
}

void TFicheParametresConnexion::ListAdressesIpListBoxClick()
{
    // Copies the clicked address to the clipboard; with no current item, possible when this is
    // called directly, the clipboard is left untouched.
    if (FListAdressesIp->count() > 0 && FListAdressesIp->currentItem())
        QApplication::clipboard()->setText(FListAdressesIp->currentItem()->text());
}

void TFicheParametresConnexion::CBChargerBaseClick()
{
    try {
        if (FPublication)
            FPublication->DefinirChargerDerniereBase(FCBChargerBase->isChecked());
    } catch (const Exception &e) {
        platform::AfficherErreur(QString(), e.Message());
    }
    RafraichirAffichage();
}
