#pragma once
// The relay levels of the application object: the relay (services of the relay, modules,
// pairing of its two halves) and the ZEB edition (identity, users base, connection sequence).
#include "shell/ApplicationOrvane.h"

#include <QUuid>

class TApplicationRelais : public TApplicationCommuneOrvane
{
public:
    void Initialiser() override;
    void LancerApplication() override;
    void Finaliser() override;

    virtual QString NomProduit() const = 0;
    virtual QString NomFichierSkin() const = 0;
    virtual void CreerModules() {}
    virtual void DetruireModules() {}

protected:
    IInterfacePtr CreerGestionnaireInterlocuteurs() override;
    // Builds the provider of the service published under aGuid; nil while that service is
    // not available in this program, and then nothing is published.
    virtual IInterfacePtr CreerService(const QUuid &aGuid);
    // Start-up steps that the relay's modules provide.
    virtual void EnregistrerCommandesDistantes() {}
    virtual void OuvrirJournaux();
    // Sets the program's registry root from the application's name and version.
    virtual void DefinirRacineRegistre();
    virtual void LierPartenaires() {}
    virtual void CreerInterlocuteurs() {}
    virtual void AppliquerParametresPositionnels(const QStringList &) {}
    // The positional parameters of the command line (service password included).
    virtual QStringList ParametresPositionnels() const;
};

class TApplicationRelaisZeb : public TApplicationRelais
{
public:
    TApplicationRelaisZeb();
    ~TApplicationRelaisZeb() override;

    void InitialiserIdentiteService() override;
    void Initialiser() override;
    void Finaliser() override;
    QString NomProduit() const override { return QStringLiteral("ZEB"); }
    QString NomFichierSkin() const override { return QStringLiteral("ZEBSkin2011.skn"); }
    QString NomClasse() const override { return QStringLiteral("TApplicationRelaisZeb"); }

    // Service identifier and title of a copy installed in aDossier (ending with "/").
    static QString IdentifiantService(const QString &aDossier);
    static QString TitreService(const QString &aDossier);

protected:
    virtual void LibererDialogueMotDePasse() {}
};
