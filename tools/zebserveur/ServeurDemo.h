#pragma once
// The demonstration main server: a server session with no partner, a reference users base
// loaded from a readable file, and the demonstration orders. Every step is written to the
// log function given at construction.
#include "session/OvServeur.h"
#include "zebserveur/FichierUtilisateurs.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <functional>
#include <memory>

class TGestionBaseUtilisateurs;
class TGestionnaireInterlocuteurs;

// The session itself: a sub-connection opened by an intermediary gets this server's host
// record in return for its own.
class TOvServeurDemo : public TOvServeur
{
public:
    void ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                             const TypeEnvoiHostClient &aHostClient) override;
};

struct TOptionsServeurDemo {
    QString Adresse; // empty: every interface
    QString PortTcp = QStringLiteral("0");
    QString PortUdp;             // empty: no presence on UDP
    QString FichierUtilisateurs; // required
};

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
    // One command line from the console: "diffuser <texte>", "message <texte>",
    // "recharger", "clients". Returns false for an unknown command.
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
    TOvServeurDemo FServeur;
    QFileSystemWatcher FSurveillance;
    quint32 FNumeroDiffusion = 0;
    bool FDemarre = false;
};
