/*
 * Each call builds a TDialogueMessage on the stack, offers it to SurOuverture if one is set, and
 * blocks in exec until it closes. Afficher then reads the answer from the box, while
 * AfficherFermetureAuto discards it.
 */
#include "ui/skin/BoiteMessageSkin.h"

#include "ui/skin/DialogueMessage.h"

#include <QApplication>
#include <QTimer>

using platform::BoutonMessage;

namespace
{

QWidget *Parent()
{
    // An open modal dialog comes first, so that the new box belongs to it. The result is null when
    // no window is active.
    QWidget *parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

BoutonMessage TBoiteMessageSkin::Afficher(platform::TypeBoiteMessage aType, const QString &aTitre,
                                          const QString &aTexte,
                                          const QList<BoutonMessage> &aBoutons,
                                          BoutonMessage aBoutonParDefaut)
{
    const platform::TBoiteOuverte ouverte;
    TDialogueMessage boite(aType, aTitre, aTexte, aBoutons, aBoutonParDefaut, Parent());
    if (SurOuverture)
        SurOuverture(boite);
    boite.exec();
    return boite.Reponse();
}

void TBoiteMessageSkin::AfficherFermetureAuto(platform::TypeBoiteMessage aType,
                                              const QString &aTitre, const QString &aTexte,
                                              int aDelaiMs)
{
    const platform::TBoiteOuverte ouverte;
    TDialogueMessage boite(aType, aTitre, aTexte, {BoutonMessage::Ok}, BoutonMessage::Ok, Parent());
    // The box is the timer's context: if the user closes it early, its destruction cancels the
    // pending call. A negative delay is treated as 0.
    QTimer::singleShot(qMax(0, aDelaiMs), &boite, &QDialog::accept);
    if (SurOuverture)
        SurOuverture(boite);
    boite.exec();
}
