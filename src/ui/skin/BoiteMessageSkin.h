#pragma once
// The skinned message boxes, installed behind the platform's message-box interface when a
// display exists: modal boxes of the four kinds and boxes that close by themselves.
#include "platform/I_BoiteMessage.h"

#include <functional>

class TDialogueMessage;

class TBoiteMessageSkin : public platform::IBoiteMessage
{
public:
    platform::BoutonMessage Afficher(platform::TypeBoiteMessage aType, const QString &aTitre,
                                     const QString &aTexte,
                                     const QList<platform::BoutonMessage> &aBoutons,
                                     platform::BoutonMessage aBoutonParDefaut) override;
    void AfficherFermetureAuto(platform::TypeBoiteMessage aType, const QString &aTitre,
                               const QString &aTexte, int aDelaiMs) override;

    // Called with each box once it is built, before it is shown (screenshots, tests).
    std::function<void(TDialogueMessage &aBoite)> SurOuverture;
};
