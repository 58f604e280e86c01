/*
 * The constructor builds the text, the buttons and the answer to give if the window is closed
 * without a click. A click goes through Repondre, which replaces that answer and ends the dialog;
 * the caller reads it afterwards with Reponse. The sign is no widget: paintEvent draws it in a
 * space that the layout keeps free.
 */
#include "ui/skin/DialogueMessage.h"

#include "ui/skin/BoutonSkin.h"
#include "ui/skin/Const_Skin.h"
#include "ui/skin/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using platform::BoutonMessage;
using platform::TypeBoiteMessage;

namespace
{

constexpr int TAILLE_SIGNE = 36;
constexpr int MARGE = 18;

QString TexteBouton(BoutonMessage aBouton)
{
    switch (aBouton) {
    case BoutonMessage::Ok:
        return platform::Texte(ressources::SK_BoutonOk);
    case BoutonMessage::Annuler:
        return platform::Texte(ressources::SK_BoutonAnnuler);
    case BoutonMessage::Oui:
        return platform::Texte(ressources::SK_BoutonOui);
    case BoutonMessage::Non:
        return platform::Texte(ressources::SK_BoutonNon);
    }
    // Reached only by a value outside the enumeration; the button then has an empty caption.
    return QString();
}

QColor CouleurSigne(TypeBoiteMessage aType)
{
    switch (aType) {
    case TypeBoiteMessage::Avertissement:
        return QColor(0xE0, 0xA5, 0x26);
    case TypeBoiteMessage::Erreur:
        return QColor(0xC6, 0x28, 0x28);
    // Information and question boxes share the skin's dark colour; their signs tell them apart.
    default:
        return skin::Couleurs().Sombre;
    }
}

QString Signe(TypeBoiteMessage aType)
{
    switch (aType) {
    case TypeBoiteMessage::Avertissement:
        return QStringLiteral("!");
    case TypeBoiteMessage::Erreur:
        return QStringLiteral("×");
    case TypeBoiteMessage::Question:
        return QStringLiteral("?");
    default:
        return QStringLiteral("i");
    }
}

} // namespace

QString TDialogueMessage::TitreParDefaut(TypeBoiteMessage aType)
{
    switch (aType) {
    case TypeBoiteMessage::Avertissement:
        return platform::Texte(ressources::SK_TitreAvertissement);
    case TypeBoiteMessage::Erreur:
        return platform::Texte(ressources::SK_TitreErreur);
    case TypeBoiteMessage::Question:
        return platform::Texte(ressources::SK_TitreConfirmation);
    default:
        return platform::Texte(ressources::SK_TitreInformation);
    }
}

TDialogueMessage::TDialogueMessage(TypeBoiteMessage aType, const QString &aTitre,
                                   const QString &aTexte, const QList<BoutonMessage> &aBoutons,
                                   BoutonMessage aBoutonParDefaut, QWidget *aParent)
    : QDialog(aParent), FType(aType), FTexte(new QLabel(aTexte, this)), FReponse(aBoutonParDefaut)
{
    setWindowTitle(aTitre.isEmpty() ? TitreParDefaut(aType) : aTitre);
    setModal(true);
    FTexte->setWordWrap(true);
    // Markup in a message is shown literally instead of being interpreted.
    FTexte->setTextFormat(Qt::PlainText);
    FTexte->setMinimumWidth(380);
    FTexte->setMaximumWidth(520);
    FTexte->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *contenu = new QHBoxLayout;
    contenu->setSpacing(MARGE);
    // Keeps the place of the painted circle. It must match the size used in paintEvent, or the
    // text would run under the sign.
    contenu->addSpacing(TAILLE_SIGNE);
    contenu->addWidget(FTexte, 1);

    auto *rangee = new QHBoxLayout;
    rangee->addStretch();
    const QList<BoutonMessage> boutons =
        aBoutons.isEmpty() ? QList<BoutonMessage>{BoutonMessage::Ok} : aBoutons;
    for (BoutonMessage b : boutons) {
        auto *bouton = new TBoutonSkin(TexteBouton(b), this);
        bouton->setMinimumWidth(90);
        bouton->setDefault(b == aBoutonParDefaut);
        // The button value is captured by copy because b changes at each turn and the click comes
        // long after the loop.
        connect(bouton, &QPushButton::clicked, this, [this, b] { Repondre(b); });
        FBoutons.insert(b, bouton);
        rangee->addWidget(bouton);
    }
    // Closing the window answers as the escape button would.
    FReponse = boutons.contains(BoutonMessage::Annuler) ? BoutonMessage::Annuler
               : boutons.contains(BoutonMessage::Non)   ? BoutonMessage::Non
                                                        : aBoutonParDefaut;

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(MARGE, MARGE, MARGE, MARGE - 4);
    disposition->setSpacing(MARGE);
    disposition->addLayout(contenu);
    disposition->addLayout(rangee);
    setSizeGripEnabled(false);
    // The window follows its layout's preferred size and the user cannot resize it; the text's
    // limits of 380 and 520 pixels thus bound the width it asks for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString TDialogueMessage::Texte() const
{
    return FTexte->text();
}

void TDialogueMessage::Repondre(BoutonMessage aBouton)
{
    FReponse = aBouton;
    // Every button accepts, Annuler and Non included, so the result of exec does not tell the
    // answers apart; Reponse does.
    accept();
}

void TDialogueMessage::paintEvent(QPaintEvent *aEvenement)
{
    QDialog::paintEvent(aEvenement);
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // Starts at the layout's left and top margins, where the reserved space begins.
    const QRectF cercle(MARGE, MARGE, TAILLE_SIGNE, TAILLE_SIGNE);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(CouleurSigne(FType));
    peintre.drawEllipse(cercle);
    QFont police = font();
    police.setBold(true);
    // Integer arithmetic: 36 * 6 / 10 gives 21 pixels. A pixel size keeps the sign in proportion
    // to the circle, whatever the font's point size.
    police.setPixelSize(TAILLE_SIGNE * 6 / 10);
    peintre.setFont(police);
    peintre.setPen(Qt::white);
    peintre.drawText(cercle, Qt::AlignCenter, Signe(FType));
}
