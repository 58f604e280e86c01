#pragma once
// A message-box implementation for the window tests: records every box (kind and text)
// and answers the next programmed answer, or the box's default button when none is left.
// Installed for the lifetime of the object.
#include "platform/I_BoiteMessage.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <memory>

struct TBoiteMessageScriptee : platform::IBoiteMessage {
    struct TBoite {
        platform::TypeBoiteMessage Type;
        QString Texte;
    };
    QList<TBoite> Boites;
    std::deque<platform::BoutonMessage> Reponses;

    platform::BoutonMessage Afficher(platform::TypeBoiteMessage aType, const QString &,
                                     const QString &aTexte, const QList<platform::BoutonMessage> &,
                                     platform::BoutonMessage aDefaut) override
    {
        Boites.append({aType, aTexte});
        if (Reponses.empty())
            return aDefaut;
        const platform::BoutonMessage reponse = Reponses.front();
        Reponses.pop_front();
        return reponse;
    }
    void AfficherFermetureAuto(platform::TypeBoiteMessage aType, const QString &,
                               const QString &aTexte, int) override
    {
        Boites.append({aType, aTexte});
    }
    QStringList Textes() const
    {
        QStringList textes;
        for (const TBoite &b : Boites)
            textes << b.Texte;
        return textes;
    }
};

// Installs a scripted box and puts the headless one back at the end of the scope.
class TBoiteInstallee
{
public:
    TBoiteInstallee() : FBoite(std::make_shared<TBoiteMessageScriptee>())
    {
        platform::InstallerBoiteMessage(FBoite);
    }
    ~TBoiteInstallee() { platform::InstallerBoiteMessage(nullptr); }
    TBoiteMessageScriptee &operator*() const { return *FBoite; }
    TBoiteMessageScriptee *operator->() const { return FBoite.get(); }

private:
    std::shared_ptr<TBoiteMessageScriptee> FBoite;
};
