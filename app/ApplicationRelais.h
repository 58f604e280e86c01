#pragma once
// The relay levels of the application object: the relay (services of the relay, modules,
// pairing of its two halves) and the ZEB edition (identity, users base, connection sequence).
#include "shell/ApplicationOrvane.h"

#include <QUuid>
#include <memory>

class QTimer;
class TServeurControle;
struct TEtatExploitation;

class IFenetreRelais;
class IPersonnalisationRelais;
class TModuleClientRelais;
class TModuleServeurRelais;
class TOvClientRelais;
class TInterlocuteursServeurPrincipal;

class TApplicationRelais : public TApplicationCommuneOrvane
{
public:
    TApplicationRelais();
    ~TApplicationRelais() override;

    void Initialiser() override;
    void LancerApplication() override;
    void Finaliser() override;

    // Set when the command line gave the log level: the settings file's level then does not
    // apply.
    static bool NiveauJournalImpose;

    virtual QString NomProduit() const = 0;
    virtual QString NomFichierSkin() const = 0;
    virtual void CreerModules();
    virtual void DetruireModules();

    TModuleServeurRelais *ModuleServeur() const { return FModuleServeur.get(); }
    // SIGHUP: reads the settings file again and applies its security settings and address
    // lists (and log level) without touching any connection; a changed port is reported as
    // waiting for a restart.
    void RechargerParametres();
    // The relay's state now: in service, clients, link to the main server.
    TEtatExploitation EtatExploitation() const;
    TOvClientRelais *ClientRelais() const { return FClientRelais; }
    // The connection sequence published under IPersonnalisationRelais (nil before
    // Initialiser and after Finaliser).
    std::shared_ptr<IPersonnalisationRelais> Sequence() const;

protected:
    IInterfacePtr CreerGestionnaireInterlocuteurs() override;
    // Builds the provider of the service published under aGuid; nil while that service is
    // not available in this program, and then nothing is published.
    virtual IInterfacePtr CreerService(const QUuid &aGuid);
    // Start-up steps that the relay's modules provide.
    virtual void EnregistrerCommandesDistantes() {}
    virtual void OuvrirJournaux();
    // The log level of the settings file (element NiveauJournal), unless the command line
    // gave one.
    void AppliquerNiveauJournalParametre();
    // The operator's log line at start: version, settings file, ports, security level.
    void ConsignerDemarrage();
    // Sets the program's registry root from the application's name and version.
    virtual void DefinirRacineRegistre();
    virtual void LierPartenaires();
    virtual void CreerInterlocuteurs();
    virtual void AppliquerParametresPositionnels(const QStringList &aParametres);
    // The positional parameters of the command line (service password included).
    virtual QStringList ParametresPositionnels() const;
    // The windows; headless ones until the window program provides its own.
    virtual std::shared_ptr<IFenetreRelais> CreerFenetrePrincipale();
    virtual std::shared_ptr<IFenetreRelais> CreerFenetreClient();
    // The main window's idle work: one step of the connection sequence; true asks the idle
    // processing to come back at once.
    virtual bool InactiviteFenetrePrincipale();

    std::unique_ptr<TModuleServeurRelais> FModuleServeur;
    TOvClientRelais *FClientRelais = nullptr;
    std::unique_ptr<TInterlocuteursServeurPrincipal> FInterlocuteursServeur;
    std::shared_ptr<IFenetreRelais> FFenetrePrincipale;
    std::shared_ptr<IFenetreRelais> FFenetreClient;
    // As a service, reports the state to the service manager while it changes.
    std::unique_ptr<QTimer> FSuiviEtat;
    // The control socket (zebrelais --etat and the like).
    std::unique_ptr<TServeurControle> FControle;
    // Why the language module chosen at start-up could not be taken; journaled once.
    QString FErreurLangue;
};

class TApplicationRelaisZeb : public TApplicationRelais
{
public:
    TApplicationRelaisZeb();
    ~TApplicationRelaisZeb() override;

    void InitialiserIdentiteService() override;
    void Initialiser() override;
    void Finaliser() override;
    void CreerModules() override;
    void DetruireModules() override;
    QString NomProduit() const override { return QStringLiteral("ZEB"); }
    QString NomFichierSkin() const override { return QStringLiteral("ZEBSkin2011.skn"); }
    QString NomClasse() const override { return QStringLiteral("TApplicationRelaisZeb"); }

    // Service identifier and title of a copy installed in aDossier (ending with "/").
    static QString IdentifiantService(const QString &aDossier);
    static QString TitreService(const QString &aDossier);

    TModuleClientRelais *ModuleClient() const { return FModuleClient.get(); }

protected:
    IInterfacePtr CreerService(const QUuid &aGuid) override;
    virtual void LibererDialogueMotDePasse();

private:
    std::shared_ptr<TModuleClientRelais> FModuleClient;
};
