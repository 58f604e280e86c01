#pragma once
// A relay server in this process, as the windows see it: the relay's server module with
// its publication administrator, settings in a temporary folder, a users base to log in
// against, listening on loopback port 0 once published; and real outside clients that
// connect to it over TCP, and may log in. Everything runs on the caller's event loop.
#include "relay/AdminRelaisPublication.h"
#include "relay/ModuleServeurRelais.h"
#include "relay/OvServeurRelais.h"
#include "session/OvClient.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

class TGestionBaseUtilisateurs;
class TGestionnaireInterlocuteurs;
class TPersistanceParametresApplicatif;

// One outside client and what reached it.
struct TClientEnMemoire {
    std::unique_ptr<TOvClient> Client = std::make_unique<TOvClient>();
    bool HostRecu = false;
    std::optional<TypeStatutConnection> StatutAccorde;
    std::vector<TypeModeDeconnexionApplicatif> Deconnexions;

    TClientEnMemoire();
    ~TClientEnMemoire();
    qint32 Ident() const { return Client->IdentConnexion(); }
};

class TRelaisEnMemoire
{
public:
    // Users of the base: "ADMIN" (built-in), "martin" and "dupont", passwords "secret".
    TRelaisEnMemoire();
    ~TRelaisEnMemoire();

    TModuleServeurRelais &Module() const { return *FModule; }
    TOvServeurRelais &Serveur() const { return *FModule->Serveur(); }
    const std::shared_ptr<TAdminRelaisPublication> &Admin() const { return FAdmin; }
    quint16 Port() const;

    // A client of that kind connected (its ident known, the host record received); with a
    // login, also logged in. Waits at most a few seconds; the client is kept here.
    TClientEnMemoire &Connecter(TypeGenreProcess aGenre = GP_Client,
                                const QString &aLogin = QString());
    // Waits until the condition holds (the event loop runs meanwhile).
    static bool Attendre(const std::function<bool()> &aCondition, int aDelaiMaxMs = 10000);

    std::vector<std::unique_ptr<TClientEnMemoire>> Clients;

private:
    QTemporaryDir FDossier;
    QHostAddress FAdresseEcoute;
    std::shared_ptr<TPersistanceParametresApplicatif> FDocument;
    std::shared_ptr<TGestionBaseUtilisateurs> FBase;
    std::shared_ptr<TGestionnaireInterlocuteurs> FInterlocuteurs;
    std::unique_ptr<TModuleServeurRelais> FModule;
    std::shared_ptr<TAdminRelaisPublication> FAdmin;
};
