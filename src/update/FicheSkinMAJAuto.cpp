/*
 * Draws the controller's state in a modal dialog and passes clicks back to it, keeping no decision
 * of its own. A click reaches the controller, which changes its state and emits EtatModifie, and
 * Actualiser then redraws every control. The dialog ends when Fermeture arrives, which becomes the
 * result of exec. The controller is held by reference and must outlive the window.
 */
#include "update/FicheSkinMAJAuto.h"

#include "update/ControleurMAJAuto.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int LARGEUR_VERSION = 500;
constexpr int LARGEUR_PROGRESSION = 360;
} // namespace

// ------------------------------------------------------------------------------ the link

void TLienMAJAuto::Souligner(bool aSouligne)
{
    QFont police = font();
    police.setUnderline(aSouligne);
    setFont(police);
}

void TLienMAJAuto::enterEvent(QEnterEvent *aEvenement)
{
    Souligner(true);
    QLabel::enterEvent(aEvenement);
}

void TLienMAJAuto::leaveEvent(QEvent *aEvenement)
{
    Souligner(false);
    QLabel::leaveEvent(aEvenement);
}

void TLienMAJAuto::mouseReleaseEvent(QMouseEvent *aEvenement)
{
    QLabel::mouseReleaseEvent(aEvenement);
    // The label keeps receiving the mouse after a press, even outside its bounds. Testing the
    // position lets the operator drag off the link to give up.
    if (aEvenement->button() == Qt::LeftButton && rect().contains(aEvenement->position().toPoint()))
        emit Relache();
}

// ---------------------------------------------------------------------------- the window

TFicheSkinMAJAuto::TFicheSkinMAJAuto(TControleurMAJAuto &aControleur, QWidget *aParent)
    : QDialog(aParent), FControleur(aControleur), FVersion(new QLabel(this)),
      FDate(new QLabel(this)), FLien(new TLienMAJAuto(this)), FAlerte(new QCheckBox(this)),
      FAide(new QLabel(this)), FProgression(new QLabel(this)), FJauge(new QProgressBar(this)),
      FBoutonPrincipal(new QPushButton(this)), FBoutonSecondaire(new QPushButton(this))
{
    setModal(true);
    FVersion->setFixedWidth(LARGEUR_VERSION);
    QFont gras = FVersion->font();
    gras.setBold(true);
    FVersion->setFont(gras);
    FDate->setWordWrap(true);
    FLien->setCursor(Qt::PointingHandCursor);
    FLien->setStyleSheet(QStringLiteral("color: palette(link);"));
    FAide->setWordWrap(true);
    FProgression->setFixedWidth(LARGEUR_PROGRESSION);
    FJauge->setRange(0, 100);
    FBoutonPrincipal->setDefault(true);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(FBoutonPrincipal);
    boutons->addWidget(FBoutonSecondaire);
    auto *colonne = new QVBoxLayout(this);
    // The order of this list is the order from top to bottom.
    for (QWidget *controle : std::initializer_list<QWidget *>{FVersion, FDate, FLien, FProgression,
                                                              FJauge, FAlerte, FAide})
        colonne->addWidget(controle);
    colonne->addLayout(boutons);

    connect(FBoutonPrincipal, &QPushButton::clicked, &FControleur,
            &TControleurMAJAuto::CliquerBoutonPrincipal);
    connect(FBoutonSecondaire, &QPushButton::clicked, &FControleur,
            &TControleurMAJAuto::CliquerBoutonSecondaire);
    // Uses clicked because setChecked does not emit it: a redraw by Actualiser therefore never
    // goes back through ChangerAlerte and rewrites the setting.
    connect(FAlerte, &QCheckBox::clicked, &FControleur, &TControleurMAJAuto::ChangerAlerte);
    connect(FLien, &TLienMAJAuto::Relache, &FControleur, &TControleurMAJAuto::OuvrirLien);
    connect(&FControleur, &TControleurMAJAuto::EtatModifie, this, &TFicheSkinMAJAuto::Actualiser);
    // Having this as context drops the connection when the window is destroyed.
    connect(&FControleur, &TControleurMAJAuto::Fermeture, this,
            [this](bool aAcceptee) { done(aAcceptee ? QDialog::Accepted : QDialog::Rejected); });
    // The controller may have changed state before this window was connected, so its current state
    // is drawn once here.
    Actualiser();
}

void TFicheSkinMAJAuto::Actualiser()
{
    const TypeEtatFicheMAJAuto &etat = FControleur.Etat();
    setWindowTitle(etat.Titre);
    FVersion->setText(etat.TexteVersion);
    FDate->setText(etat.TexteDate);
    FLien->setText(etat.TexteLien);
    FLien->setVisible(etat.LienVisible);
    FAlerte->setText(etat.TexteAlerte);
    FAlerte->setChecked(etat.AlerteCochee);
    FAlerte->setVisible(etat.AlerteVisible);
    FAide->setText(etat.TexteAide);
    FAide->setVisible(etat.AideVisible);
    FProgression->setText(etat.TexteProgression);
    FProgression->setVisible(etat.ProgressionVisible);
    // The empty style sheet restores the normal look when the download is not finished.
    FProgression->setStyleSheet(
        etat.ProgressionTerminee ? QStringLiteral("color: green; font-weight: bold;") : QString());
    FJauge->setValue(etat.Jauge);
    FJauge->setVisible(etat.JaugeVisible);
    FBoutonPrincipal->setText(etat.TexteBoutonPrincipal);
    FBoutonPrincipal->setEnabled(etat.BoutonPrincipalActif);
    FBoutonSecondaire->setText(etat.TexteBoutonSecondaire);
    FBoutonSecondaire->setEnabled(etat.BoutonSecondaireActif);
}

bool TFicheSkinMAJAuto::AfficherModal()
{
    FControleur.Montrer();
    // Fermeture is emitted only once. If the controller has already closed, exec would wait for a
    // signal that has passed, so its recorded answer is returned instead.
    if (FControleur.Ferme())
        return FControleur.Acceptee();
    return exec() == QDialog::Accepted;
}

// Escape takes the same path as the second button: the controller cancels a running download, then
// emits Fermeture, which ends the dialog through done().
void TFicheSkinMAJAuto::reject()
{
    // The window closes when the controller says so (Fermeture); once it has, Qt may still
    // ask: let it.
    if (FControleur.Ferme())
        QDialog::reject();
    else
        FControleur.CliquerBoutonSecondaire();
}

TFabriqueFicheMAJAuto TFicheSkinMAJAuto::Fabrique()
{
    const QString plateforme = QGuiApplication::platformName();
    // Widgets need a QApplication; the cast fails for a console application or when there is no
    // instance. On the "offscreen" and "minimal" platforms a modal window would wait for a click
    // nobody can give.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        plateforme == QLatin1String("offscreen") || plateforme == QLatin1String("minimal"))
        return {};
    // Each call makes a new window without a parent, owned by the caller.
    return [](TControleurMAJAuto &aControleur) -> std::unique_ptr<IFicheMAJAuto> {
        return std::make_unique<TFicheSkinMAJAuto>(aControleur);
    };
}
