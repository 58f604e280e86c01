#pragma once
// A message-box implementation that records the texts shown and answers the default button.
#include "platform/I_BoiteMessage.h"

#include <QStringList>

namespace zebtest
{

struct TBoiteMessageEssai : platform::IBoiteMessage {
    QStringList Textes;
    platform::BoutonMessage Afficher(platform::TypeBoiteMessage, const QString &,
                                     const QString &texte, const QList<platform::BoutonMessage> &,
                                     platform::BoutonMessage defaut) override
    {
        Textes << texte;
        return defaut;
    }
    void AfficherFermetureAuto(platform::TypeBoiteMessage, const QString &, const QString &texte,
                               int) override
    {
        Textes << texte;
    }
};

} // namespace zebtest
