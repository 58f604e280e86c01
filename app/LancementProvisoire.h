#pragma once
// Headless start of the relay until its modules and connection sequence exist: both relay
// halves linked as partners, the client half connected and logged in to a given main
// server, then the server half opened for the outside clients (TCP only).
#include "ApplicationRelais.h"
#include "shell/Type_Version.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TOvServeurRelais;
class TOvClientRelais;

struct TOptionsLancement {
    QString Hote;
    QString Port;
    QString Login;
    QString MotDePasse;
    quint16 PortTcp = 0;
    // Accepts a main server announcing any version (the demonstration server announces none).
    bool ToutesVersions = false;
};

// Reads --serveur host:port, --login, --mot-de-passe (else aMotDePasseEnv), --port-tcp N and
// --toute-version.
// Nothing when --serveur is absent (aErreur empty) or an option is wrong (aErreur says why).
std::optional<TOptionsLancement> LireOptionsLancement(const QStringList &aArguments,
                                                      const QString &aMotDePasseEnv,
                                                      QString &aErreur);

// Exit codes of a headless run.
enum CodeSortieLancement : int {
    SortieLancementOk = 0,
    SortieLancementOptions = 1,
    SortieLancementLoginRefuse = 2,
    SortieLancementServeurIntrouvable = 3,
    SortieLancementConnexionPerdue = 4,
    SortieLancementEcoute = 5,
    SortieLancementVersion = 6,
};

class TLancementProvisoire
{
public:
    explicit TLancementProvisoire(const TOptionsLancement &aOptions);
    ~TLancementProvisoire();

    // Links the halves and starts connecting; the rest follows on the event loop.
    void Demarrer();
    // Closes both halves and unlinks them.
    void Arreter();

    int CodeSortie() const { return FCodeSortie; }
    bool Ecoute() const { return FEcoute; }
    quint16 PortEcoute() const;

private:
    void Identifier();
    void OuvrirServeur();
    void Echouer(int aCode, const QString &aTexte);
    void PerteConnexion(const TypeVersion &aVersionServeur);

    TOptionsLancement FOptions;
    std::unique_ptr<TOvServeurRelais> FServeur;
    std::unique_ptr<TOvClientRelais> FClient;
    bool FIdentificationDemandee = false;
    bool FEcoute = false;
    bool FArrete = false;
    int FCodeSortie = SortieLancementOk;
};

// The relay application started with --serveur: the headless launch is its modules.
class TApplicationRelaisLancement : public TApplicationRelaisZeb
{
public:
    explicit TApplicationRelaisLancement(const TOptionsLancement &aOptions);
    ~TApplicationRelaisLancement() override;
    int CodeSortie() const;

protected:
    void CreerModules() override;
    void DetruireModules() override;

private:
    TOptionsLancement FOptions;
    std::unique_ptr<TLancementProvisoire> FLancement;
    int FCodeSortie = SortieLancementOk;
};
