/*
 * Asks for the password of a login that is displayed but cannot be changed. Demander opens the
 * dialog modally; validating stores the password in the dialog and closes it, after which Demander
 * moves it out to its caller. Cancelling returns false and leaves the caller's string untouched.
 */
#include "ui/DlgVerificationMDP.h"

#include "platform/EffacementTexte.h"
#include "ui/Const_FenetresConnexion.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/Skin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

using platform::Texte;

namespace
{
constexpr int LARGEUR_CHAMP = 240;
} // namespace

TDlgVerificationMDP::TDlgVerificationMDP(const QString &aLogin, QWidget *aParent)
    : QDialog(aParent), FLUserName(new QLabel(this)), FPUserName(new QLineEdit(aLogin, this)),
      FLabel1(new QLabel(this)), FEditMotDePasse(new QLineEdit(this)),
      FOKBtn(new TBoutonSkin(QString(), this)), FCancelBtn(new TBoutonSkin(QString(), this))
{
    setObjectName(QStringLiteral("DlgVerificationMDP"));
    setWindowTitle(Texte(ressources::MDP_Titre));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Read-only blocks typing, and removing the focus policy makes Tab skip the login, so the
    // password is the only field to fill in.
    FPUserName->setReadOnly(true);
    FPUserName->setFocusPolicy(Qt::NoFocus);
    FPUserName->setFixedWidth(LARGEUR_CHAMP);
    FPUserName->setStyleSheet(
        QStringLiteral("background: %1;").arg(skin::Couleurs().Fond.darker(110).name()));
    FEditMotDePasse->setEchoMode(QLineEdit::Password);
    FEditMotDePasse->setFixedWidth(LARGEUR_CHAMP);
    // Enter in the password moves to "Valider" instead of validating at once.
    FEditMotDePasse->installEventFilter(this);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(FOKBtn);
    boutons->addWidget(FCancelBtn);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(20, 16, 20, 14);
    disposition->setSpacing(4);
    disposition->addWidget(FLUserName);
    disposition->addWidget(FPUserName);
    disposition->addSpacing(8);
    disposition->addWidget(FLabel1);
    disposition->addWidget(FEditMotDePasse);
    disposition->addSpacing(14);
    disposition->addLayout(boutons);
    setFixedSize(sizeHint());

    connect(FOKBtn, &QPushButton::clicked, this, [this] {
        // The password is converted to upper case, so "Abc1" is returned as "ABC1" and the typed
        // case is lost to the caller. It must be copied before the field is cleared, and accept()
        // comes last because it ends the modal loop.
        FMotDePasse = FEditMotDePasse->text().toUpper();
        FEditMotDePasse->clear();
        accept();
    });
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgVerificationMDP::~TDlgVerificationMDP()
{
    // Concerns a password that was validated but not collected; after PrendreMotDePasse the member
    // is already empty.
    platform::EffacerTexte(FMotDePasse);
}

void TDlgVerificationMDP::showEvent(QShowEvent *aEvenement)
{
    // The texts are fetched again at each showing, and the colon is added here because the label
    // resources do not contain it.
    const QString deuxPoints = QStringLiteral(" :");
    FLUserName->setText(Texte(ressources::MDP_Identifiant) + deuxPoints);
    FLabel1->setText(Texte(ressources::MDP_MotDePasse) + deuxPoints);
    FOKBtn->setText(Texte(ressources::MDP_Valider));
    FCancelBtn->setText(Texte(ressources::MDP_Annuler));
    QDialog::showEvent(aEvenement);
    FEditMotDePasse->setFocus(Qt::OtherFocusReason);
}

bool TDlgVerificationMDP::eventFilter(QObject *aObjet, QEvent *aEvenement)
{
    if (aObjet == FEditMotDePasse && aEvenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(aEvenement)->key();
        // Key_Return is the main key and Key_Enter the keypad one. Returning true consumes the
        // press, which would otherwise reach QDialog and could trigger its default button.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            FOKBtn->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(aObjet, aEvenement);
}

QString TDlgVerificationMDP::PrendreMotDePasse()
{
    // Hands over the password and leaves the member empty in one step, so a second call returns an
    // empty string.
    return std::exchange(FMotDePasse, QString());
}

bool TDialogueVerificationMDP::Demander(const QString &aLogin, QString &aMotDePasse)
{
    // The dialog lives only for this call. SurOuverture, when set, must run before exec(), which
    // blocks until the dialog is closed.
    TDlgVerificationMDP dialogue(aLogin, FFenetre);
    if (SurOuverture)
        SurOuverture(dialogue);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    // Reached only on acceptance. An empty password is not refused here: the function then returns
    // true with an empty string.
    aMotDePasse = dialogue.PrendreMotDePasse();
    return true;
}
