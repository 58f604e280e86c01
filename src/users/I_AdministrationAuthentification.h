#pragma once
// The administrator authentication (published under guids::IAdministrationAuthentification)
// and the lock of the relay's windows that it may provide. The windows ask Authentifier
// before every command that changes something; the lock closes the interface after a
// period without activity or on request, and only the super-user's password opens it.
#include "platform/Interface.h"
#include "shell/MulticastEvent.h"

#include <QList>
#include <QString>
#include <memory>

class IAdministrationAuthentification : public virtual IInterface
{
public:
    // True when the administrator may act now (may ask for the password).
    virtual bool Authentifier() = 0;
    // The built-in user exists and its password has more than 7 characters.
    virtual bool MotDePasseAdministrateurUtilisable() const = 0;
    // No authentication other than the password exists here: always false.
    virtual bool AuthentificationExterne() const = 0;
};

// How the password is asked: a window when the program has one. Demander shows aLogin
// read-only and answers true with the typed password (upper case) on OK, false on cancel.
class IDialogueVerificationMDP
{
public:
    virtual ~IDialogueVerificationMDP() = default;
    virtual bool Demander(const QString &aLogin, QString &aMotDePasse) = 0;
};

// One entry of the delay menu.
struct TypeEntreeMenuDelai {
    QString Texte;
    quint32 Secondes = 0;
    bool Courant = false;
};

// How the lock button shows the state: its picture (a skin image name) and its hint.
struct TypeEtatBoutonVerrou {
    QString NomImage;
    QString Aide;
};

class IVerrouillageAdministrationAuthentification : public virtual IInterface
{
public:
    virtual bool Verrouille() const = 0;
    // Locks or unlocks (raises TNotificationChangementVerrouillageIU when it changes).
    virtual void DefinirVerrouille(bool aVerrouille) = 0;
    // Delay before the lock, in seconds (0 without activity watching).
    virtual quint32 Delai() const = 0;
    // Saves the delay and restarts watching (0 stops it).
    virtual void DefinirDelai(quint32 aSecondes) = 0;
    // Activity watching on (the window shows a relay in service) or off.
    virtual void Surveiller(bool aSurveiller) = 0;
    // The delay menu's entries, the current delay ticked.
    virtual QList<TypeEntreeMenuDelai> EntreesMenuDelais() const = 0;
    // The lock button's picture and hint for the current state.
    virtual TypeEtatBoutonVerrou EtatBouton() const = 0;
    // The window that asks the password (none: the program has no window).
    virtual void DefinirDialogue(std::shared_ptr<IDialogueVerificationMDP> aDialogue) = 0;
};

// Raised on the application's events manager: the activity controller asks for the lock.
class TNotificationVerrouillageIU : public TMulticastEvent<>
{
};

// Raised on the application's events manager after the lock state changed.
class TNotificationChangementVerrouillageIU : public TMulticastEvent<bool>
{
};
