/*
 * Keeps the server's address, the scrambled credentials and the reconnection state for the rest of
 * the program. Most members simply store and return a value; the three reconnection methods
 * defined elsewhere work together on two times. Switching reconnection on sets both times, asking
 * for permission compares them with the present, and noting an attempt moves the second.
 * Permission does not record the attempt, so the caller must note it, or the waiting time will not
 * grow.
 */
#pragma once
// The connection information service. It only holds values: nothing of it is written to a
// file, the registry or a journal, and the credentials never exist here in clear.
#include "platform/Horloge.h"
#include "settings/I_InformationsConnexion.h"

class TInformationsConnexion : public IInformationsConnexion
{
public:
    QString Adresse() const override { return FAdresse; }
    void DefinirAdresse(const QString &aAdresse) override { FAdresse = aAdresse; }
    QString Port() const override { return FPort; }
    void DefinirPort(const QString &aPort) override { FPort = aPort; }
    TypeVersion Version() const override { return FVersion; }
    void DefinirVersion(const TypeVersion &aVersion) override { FVersion = aVersion; }
    TypeLoginCrypte Login() const override { return FLogin; }
    void DefinirLogin(const TypeLoginCrypte &aLogin) override { FLogin = aLogin; }
    TypeLoginCrypte LoginEtendu() const override { return FLoginEtendu; }
    void DefinirLoginEtendu(const TypeLoginCrypte &aLogin) override { FLoginEtendu = aLogin; }
    TypeMotDePasseCrypte MotDePasse() const override { return FMotDePasse; }
    void DefinirMotDePasse(const TypeMotDePasseCrypte &aMotDePasse) override
    {
        FMotDePasse = aMotDePasse;
    }
    TypeMotDePasseCrypte MotDePasseEtendu() const override { return FMotDePasseEtendu; }
    void DefinirMotDePasseEtendu(const TypeMotDePasseCrypte &aMotDePasse) override
    {
        FMotDePasseEtendu = aMotDePasse;
    }
    bool ReconnexionAutomatique() const override { return FReconnexionAutomatique; }
    // Passing true again restarts the timing, even when reconnection was already on.
    void DefinirReconnexionAutomatique(bool aActive) override;
    bool TentativeReconnexionPermise(bool aDoubler, double aDelaiMinimum,
                                     double aDureeMaximum) override;
    void NoterTentativeReconnexion() override;
    bool PublierApresLogin() const override { return FPublierApresLogin; }
    void DefinirPublierApresLogin(bool aPublier) override { FPublierApresLogin = aPublier; }

    // These two times are readable only through the concrete class, not through the interface.
    TDateTime DebutReconnexion() const { return FDebutReconnexion; }
    TDateTime DerniereTentative() const { return FDerniereTentative; }

private:
    QString FAdresse;
    QString FPort;
    TypeVersion FVersion;
    TypeLoginCrypte FLogin;
    TypeLoginCrypte FLoginEtendu;
    TypeMotDePasseCrypte FMotDePasse;
    TypeMotDePasseCrypte FMotDePasseEtendu;
    bool FReconnexionAutomatique = false;
    // Starts true and becomes true again at each switching on; switching off leaves it alone.
    bool FPublierApresLogin = true;
    // Stays 0 until reconnection is first switched on, and keeps its value when it is switched
    // off.
    TDateTime FDebutReconnexion = 0;
    // Equal to the start time until an attempt is noted.
    TDateTime FDerniereTentative = 0;
};
