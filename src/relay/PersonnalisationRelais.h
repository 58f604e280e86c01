#pragma once
// The relay connection sequence: a numbered state (TypeEtatRelais) advanced one step per
// idle pass and moved by the client module's events, the client window and the start-up.
// It searches or is given the main server, connects, fetches the users base, gets the
// credentials, logs in, then publishes the relay server. TPersonnalisationRelaisZeb adds
// the edition's version check of the main server. Main thread only.
#include "relay/EspacementTentatives.h"
#include "relay/I_PersonnalisationRelais.h"

#include <QStringList>
#include <functional>
#include <memory>

class IInformationApplication;

class TPersonnalisationRelais : public IPersonnalisationRelais, public IGestionVerificationMDPReseau
{
public:
    // Builds the password dialog (hidden) for the sequence; the headless dialog when none.
    using TFabriqueDialogue =
        std::function<std::shared_ptr<IFenetreRelais>(IGestionVerificationMDPReseau &)>;

    explicit TPersonnalisationRelais(TFabriqueDialogue aFabriqueDialogue = {});
    ~TPersonnalisationRelais() override;

    // ---- IPersonnalisationRelais ----
    void AfficherAPropos() override;
    void TitreFenetre(QString &aTitre) override;
    void Avancer(QObject *aSender, bool &aDone) override;
    void SetFenetrePrincipale(std::shared_ptr<IFenetreRelais> aFenetre) override
    {
        FFenetrePrincipale = std::move(aFenetre);
    }
    void SetFenetreClient(std::shared_ptr<IFenetreRelais> aFenetre) override
    {
        FFenetreClient = std::move(aFenetre);
    }
    void LibererDialogue() override { FDialogue.reset(); }
    void SetEtat(quint8 aEtat) override { FEtat = aEtat; }
    void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient) override
    {
        FGestionClient = std::move(aGestionClient);
    }
    void ChargerConfigurationClient(IGestionClient &aGestionClient) override;
    void EnregistrerConfigurationClient(IGestionClient &aGestionClient) override;
    void ServeursPresentsChange() override;
    quint8 Etat() const override { return FEtat; }

    // ---- IGestionVerificationMDPReseau ----
    void ValeursParDefaut(QString &aCodeUtilisateur, QString &aCodeUtilisateurEtendu,
                          bool &aDrapeau) override;
    void Valider(const QString &aLoginEtendu, const QString &aMotDePasseEtendu) override;
    void Annuler() override;

    IFenetreRelais *Dialogue() const { return FDialogue.get(); }

    // The positional parameters of the process up to "--" (tests give their own).
    std::function<QStringList()> ParametresLigneDeCommande;
    // Set for a relay started by hand with an address and without a display: nobody could
    // answer a presence search there, so after a loss it retries that address with the
    // spaced attempts of the service, and logs in again with the credentials given at start.
    bool ReessaiAdresseDonnee = false;
    // Brings the application back from minimised (nothing headless).
    std::function<void()> RestaurerApplication;
    // Shows the window program's About box; unset, the box is a plain information box.
    std::function<void()> BoiteAPropos;

protected:
    static std::shared_ptr<IInformationApplication> InformationApplication();

private:
    // Whether the sequence runs unattended: as a service, or by hand headless with an address.
    bool SansOperateur() const;
    void EtapeArrete();
    void EtapeRechercheServeur();
    void EtapeServeurChoisi();
    void EtapeHostRecu();
    void EtapeIdentifiantsPrets();
    void EtapeLogue();
    void EtapePublication();
    // Stores INV, the empty password and the extended credentials as the relay's own.
    static void StockerIdentifiants(const QString &aLoginEtendu, const QString &aMotDePasseEtendu);

    quint8 FEtat = EtatArrete;
    std::shared_ptr<IFenetreRelais> FFenetrePrincipale;
    std::shared_ptr<IFenetreRelais> FFenetreClient;
    std::shared_ptr<IGestionClient> FGestionClient;
    std::shared_ptr<IFenetreRelais> FDialogue;
    // Unattended (as a service), connections and logins are retried with growing waits.
    TEspacementTentatives FEspacementConnexions;
    TEspacementTentatives FEspacementLogins;
    // Logged in once: the credentials stored then can serve again.
    bool FDejaLogue = false;
};

class TPersonnalisationRelaisZeb : public TPersonnalisationRelais
{
public:
    using TPersonnalisationRelais::TPersonnalisationRelais;

    // Equal versions are accepted. A lower relay starts the automatic update (the
    // application then ends) unless one is being started or the program runs from a remote
    // drive; every refusal but that of a started update is shown in a box closing after 5 s.
    bool VerifierVersionServeur(const TypeVersion &aVersionServeur,
                                bool &aMiseAJourEnCours) override;

    // Whether the executable lies on a remote drive (the application object's answer by
    // default).
    std::function<bool()> SurDisqueDistant;
    // Ends the application once the update took over (the application object by default).
    std::function<void()> TerminerApplication;
    // Writes a version as the application-information service does with four numbers; the
    // relay's own version goes through that service, a server version through this (the
    // numbers joined by "." when not given).
    std::function<QString(const TypeVersion &aVersion, int aNombre)> FormaterVersion;
};
