#pragma once
// The demonstration main server: a server session with no partner, a reference users base
// loaded from a readable file, and the demonstration orders. Every step is written to the
// log function given at construction.
#include "zebserveur/FichierUtilisateurs.h"
#include "zebserveur/OvServeurDemo.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class TGestionBaseUtilisateurs;
class TGestionnaireInterlocuteurs;
class TServiceEchoDemo;

struct TOptionsServeurDemo {
    QString Adresse; // empty: every interface
    QString PortTcp = QStringLiteral("0");
    QString PortUdp;             // empty: no presence on UDP
    QString FichierUtilisateurs; // required
    // Announced in the host record: the relay accepts a main server of its own 20.0.1.
    std::array<quint32, 4> Version = {20, 0, 1, 11};
    bool CanalClair = false; // see TOvServeurDemo::CanalClair
    bool Silencieux = false; // no log line per order (load measurements)
};

// "a.b.c.d" into four numbers; false when the text is not that.
bool LireVersionDemo(const QString &aTexte, std::array<quint32, 4> &aVersion);

class TServeurDemo : public QObject
{
    Q_OBJECT

public:
    using TJournal = std::function<void(const QString &)>;
    explicit TServeurDemo(TJournal aJournal);
    ~TServeurDemo() override;

    // Loads the users file and opens the listeners; raises Exception on failure.
    void Demarrer(const TOptionsServeurDemo &aOptions);
    void Arreter();

    quint16 PortTcp() const;
    TOvServeurDemo &Serveur() { return FServeur; }
    TGestionBaseUtilisateurs &Base() { return *FBase; }

    // Pushes the demonstration command to every logged client.
    void Diffuser(const QString &aTexte);
    // Sends a free-text message to every logged client.
    void EnvoyerMessage(const QString &aTexte);
    // Reads the users file again and pushes every difference as modification orders.
    void RechargerUtilisateurs();
    // Logs one line per connection record, then the count.
    void ListerClients();
    // Sends CM_DECONNEXION (administrator, zero date) to the connection or sub-connection
    // aIdent, then removes its record; false when there is none.
    bool Deconnecter(qint32 aIdent);
    // One command line from the console: "diffuser <texte>", "message <texte>",
    // "recharger", "clients", "deconnecter <ident>". Returns false for an unknown command.
    bool ExecuterCommande(const QString &aLigne);

private:
    void Journaliser(const QString &aTexte) const;
    // Brings the base to aContenu; returns the number of changes.
    int Appliquer(const TContenuFichierUtilisateurs &aContenu);
    void EnvoyerATousLogues(const TOrdreReseauPtr &aOrdre);

    TJournal FJournal;
    TOptionsServeurDemo FOptions;
    std::shared_ptr<TGestionBaseUtilisateurs> FBase;
    std::shared_ptr<TGestionnaireInterlocuteurs> FInterlocuteurs;
    std::shared_ptr<TServiceEchoDemo> FServiceEcho;
    TOvServeurDemo FServeur;
    QFileSystemWatcher FSurveillance;
    // A file being written fires several changes, the first on a truncated file: the reload
    // waits until the changes stop, so a half-written file never empties the base.
    QTimer FRechargementDiffere;
    quint32 FNumeroDiffusion = 0;
    bool FDemarre = false;
};
