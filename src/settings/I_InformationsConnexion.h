#pragma once
// Where the main server is, the relay's own credentials for it (scrambled records only) and
// the timing of automatic reconnection. Held in memory only.
#include "orders/Type_BaseUtilisateurs.h"
#include "platform/Interface.h"
#include "shell/Type_Version.h"

#include <QString>

class IInformationsConnexion : public virtual IInterface
{
public:
    virtual QString Adresse() const = 0;
    virtual void DefinirAdresse(const QString &aAdresse) = 0;
    virtual QString Port() const = 0;
    virtual void DefinirPort(const QString &aPort) = 0;
    virtual TypeVersion Version() const = 0;
    virtual void DefinirVersion(const TypeVersion &aVersion) = 0;
    virtual TypeLoginCrypte Login() const = 0;
    virtual void DefinirLogin(const TypeLoginCrypte &aLogin) = 0;
    virtual TypeLoginCrypte LoginEtendu() const = 0;
    virtual void DefinirLoginEtendu(const TypeLoginCrypte &aLogin) = 0;
    virtual TypeMotDePasseCrypte MotDePasse() const = 0;
    virtual void DefinirMotDePasse(const TypeMotDePasseCrypte &aMotDePasse) = 0;
    virtual TypeMotDePasseCrypte MotDePasseEtendu() const = 0;
    virtual void DefinirMotDePasseEtendu(const TypeMotDePasseCrypte &aMotDePasse) = 0;
    // Switching it on also asks for publication after the next login and starts the timing.
    virtual bool ReconnexionAutomatique() const = 0;
    virtual void DefinirReconnexionAutomatique(bool aActive) = 0;
    // Whether a reconnection attempt may be made now. Spans in minutes; with aDoubler each
    // attempt waits as long as the whole time from the start to the previous one; past
    // aDureeMaximum (when above 0) automatic reconnection switches itself off.
    virtual bool TentativeReconnexionPermise(bool aDoubler, double aDelaiMinimum,
                                             double aDureeMaximum) = 0;
    virtual void NoterTentativeReconnexion() = 0;
    virtual bool PublierApresLogin() const = 0;
    virtual void DefinirPublierApresLogin(bool aPublier) = 0;
};
