#pragma once
// The skinned message box window: a drawn sign of its kind, the text, and its buttons in
// the skin's colours. Closing it without a button answers the box's escape button (Annuler,
// else Non, else the default button).
#include "platform/I_BoiteMessage.h"

#include <QDialog>
#include <QMap>

class QLabel;
class TBoutonSkin;

class TDialogueMessage : public QDialog
{
    Q_OBJECT

public:
    TDialogueMessage(platform::TypeBoiteMessage aType, const QString &aTitre, const QString &aTexte,
                     const QList<platform::BoutonMessage> &aBoutons,
                     platform::BoutonMessage aBoutonParDefaut, QWidget *aParent = nullptr);

    platform::TypeBoiteMessage Type() const { return FType; }
    QString Texte() const;
    platform::BoutonMessage Reponse() const { return FReponse; }
    // The button showing that answer (nullptr when the box has none).
    TBoutonSkin *Bouton(platform::BoutonMessage aBouton) const { return FBoutons.value(aBouton); }

    // The window's title when the caller gives none: the kind's title.
    static QString TitreParDefaut(platform::TypeBoiteMessage aType);

protected:
    void paintEvent(QPaintEvent *aEvenement) override;

private:
    void Repondre(platform::BoutonMessage aBouton);

    platform::TypeBoiteMessage FType;
    QLabel *FTexte;
    QMap<platform::BoutonMessage, TBoutonSkin *> FBoutons;
    platform::BoutonMessage FReponse;
};
