#pragma once
// The relay's control socket: a Unix socket in the runtime folder, open to its own user only
// (mode 0600), never a network port. The same executable is the client: zebrelais --etat,
// --debloquer <adresse>, --debloquer-tout, --deconnecter <ident>. One request line, one
// answer, then the relay closes the connection.
#include <QString>
#include <QStringList>
#include <memory>

class QLocalServer;
class TApplicationRelais;

// The socket of the relay whose settings file is the default one for this environment: two
// relays with different settings folders never share it.
QString CheminSocketControle();

class TServeurControle
{
public:
    explicit TServeurControle(TApplicationRelais &aApplication);
    ~TServeurControle();
    bool Ecoute() const;
    // The answer to one request (its words), as sent back.
    QString Repondre(const QStringList &aRequete);

private:
    QString Etat();
    TApplicationRelais &FApplication;
    std::unique_ptr<QLocalServer> FServeur;
};

// Client side: sends aRequete to the running relay and prints its answer; the exit code.
int ExecuterCommandeControle(const QStringList &aRequete);
