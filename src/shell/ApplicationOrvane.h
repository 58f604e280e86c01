#pragma once
// The application object's generic levels: the life cycle as a fixed sequence of virtual
// steps (root), the data-verification and service listeners (DB), and what the maker's
// desktop programs share (common). The relay levels derive from these.
#include "platform/BoucleEvenements.h"
#include "shell/I_Erreur.h"
#include "shell/MulticastEvent.h"
#include "shell/ServiceNTOrvane.h"
#include "shell/ServicesApplication.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <memory>

// Sender of the plain notifications.
using TNotifyEvent = TMulticastEvent<void *>;
// Raised by Finaliser when the application closes.
class TNotifFermetureApplication : public TMulticastEvent<void *>
{
};
// Raised by the verification of the program's data files.
class TErreurVerificationEvent : public TMulticastEvent<IErreurPtr>
{
};

class TApplicationOrvane : public virtual IInterface
{
public:
    // The most derived constructor calls InitialiserIdentiteService once every level is
    // built (a virtual call from this constructor would not reach the overrides).
    TApplicationOrvane();
    ~TApplicationOrvane() override;

    virtual void InitialiserIdentiteService() {}
    virtual void AfficherErreur(const QString &, const QString &) {}
    virtual void AfficherAvertissement(const QString &, const QString &) {}
    // True when the command line held a service command: the run stops there.
    virtual bool TraiterLigneDeCommande() { return false; }
    virtual void Executer();
    virtual void Initialiser();
    virtual void LancerApplication() {}
    virtual void Finaliser();
    virtual void BoucleMessages();
    // The name of the application object's class (part of its data folder's name).
    virtual QString NomClasse() const = 0;

    // Service identity (filled by the edition level, kept by the service object).
    static TServiceNTOrvane &Service() { return TServiceNTOrvane::Instance(); }
    const QString &Identifiant() const { return Service().Identifiant(); }
    const QString &Titre() const { return Service().Titre(); }
    const QString &Description() const { return Service().Description(); }
    const QString &Groupe() const { return Service().Groupe(); }
    const QString &ParametresLigneDeCommande() const
    {
        return Service().ParametresLigneDeCommande();
    }
    bool EstLance() const { return Service().EstLance(); }

    QString DossierDonneesApplication() const;

    const QString &NomExecutable() const { return FNomExecutable; }
    bool SurDisqueDistant() const { return FSurDisqueDistant; }
    int CompteurInitialisation() const { return FCompteurInitialisation; }
    TMulticastEventsManager &GestionnaireEvenements() { return *FGestionnaireEvenements; }
    TNotifyEvent &PremiereBoucle() { return *FPremiereBoucle; }

    // The one extra idle handler (the main window's).
    void DefinirTraitementInactivite(platform::TraitementInactivite aTraitement)
    {
        FTraitementInactivite = std::move(aTraitement);
    }

    // The exit status of the run (codes_sortie): set by the command-line commands.
    int CodeSortie() const { return FCodeSortie; }
    void DefinirCodeSortie(int aCode) { FCodeSortie = aCode; }

    // Ends the message loop (the platform application is terminated).
    static void Terminer();
    static bool Terminee();

protected:
    // Publishes aInterface under the GUIDs unless it is nil (a service not available).
    static void Publier(std::initializer_list<QUuid> aGuids, const IInterfacePtr &aInterface);
    static void Retirer(const QUuid &aGuid);
    // Starts and stops the service manager's side of a service run (service mode).
    virtual void DemarrerServiceSysteme() { Service().Demarrer(); }
    virtual void ArreterServiceSysteme() { Service().Arreter(); }
    // Shows the main form when it is to be shown at start.
    virtual void AfficherFichePrincipale() {}
    // Exceptions raised inside the message loop.
    virtual void GererExceptionBoucle(const std::exception &e);

private:
    bool TraitementInactiviteApplication();
    static QString DossierSous(const QString &base, const QString &nomDossier);

    QString FNomExecutable;
    bool FSurDisqueDistant = false;
    qint32 FCompteurInitialisation = 0;
    platform::TraitementInactivite FAncienOnIdle;
    platform::TraitementInactivite FTraitementInactivite;
    std::unique_ptr<TMulticastEventsManager> FGestionnaireEvenements;
    bool FInactiviteActive = false;
    std::unique_ptr<TNotifyEvent> FPremiereBoucle;
    bool FPremiereBoucleFaite = false;
    bool FDansBoucle = false;
    bool FCrochetInstalle = false;
    int FCodeSortie = 0;
};

class TApplicationDBOrvane : public TApplicationOrvane
{
public:
    TApplicationDBOrvane();
    ~TApplicationDBOrvane() override;
    virtual void SurErreurVerification(IErreurPtr) {}
    virtual void SurActivationService(IServiceOrvane *) {}
};

class TApplicationCommuneOrvane : public TApplicationDBOrvane
{
public:
    void AfficherErreur(const QString &aTitre, const QString &aMessage) override;
    void AfficherAvertissement(const QString &aTitre, const QString &aMessage) override;
    bool TraiterLigneDeCommande() override;
    void Initialiser() override;
    void LancerApplication() override;
    void Finaliser() override;
    void SurErreurVerification(IErreurPtr aErreur) override;
    // Refuses a system older than the minimum the program needs.
    virtual void VerifierVersionSysteme();
    // Install and remove this program's own service; when not root, the same command line
    // runs again with elevated rights.
    virtual void InstallerServiceWindows();
    virtual void DesinstallerServiceWindows();
    // Name of the application in the service messages.
    virtual QString NomApplicationService() const;
    // Called when the main server signals the start and the end of a request.
    virtual IInterfacePtr DebutRequete() { return nullptr; }
    virtual IInterfacePtr FinRequete() { return nullptr; }

protected:
    // The interlocutor manager published under IGestionnaireInterlocuteurs (nil: none).
    virtual IInterfacePtr CreerGestionnaireInterlocuteurs() { return nullptr; }
    // Service commands of the command line; true when one was handled (the run stops).
    virtual bool TraiterCommandesService();
    // Runs the same program with elevated rights and the given parameters.
    virtual bool LancerEleve(const QStringList &aParametres);
};

// Holds the single application object.
class TInstanceApplicationOrvane
{
public:
    TInstanceApplicationOrvane() = delete;
    // Keeps the first object registered; later ones are ignored.
    static void Enregistrer(std::shared_ptr<TApplicationOrvane> aApplication);
    // Raises "Orvane : Application non initialisée" before one is registered.
    static TApplicationOrvane &Instance();
    static bool Existe();
    static void Liberer();

private:
    static std::shared_ptr<TApplicationOrvane> &Detenteur();
};
