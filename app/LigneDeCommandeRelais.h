#pragma once
// The relay's own long options and the checks of its command line, read before anything
// starts: the log level (--niveau-journal), the settings check (--verifier-configuration),
// an unknown option, a port that is not 1-65535 or an address that cannot be one.
#include "platform/JournalOperationnel.h"

#include <QString>
#include <QStringList>
#include <optional>

struct TLigneDeCommandeRelais {
    // The parameters without the relay's own long options: what the named options and the
    // positional forms read.
    QStringList Parametres;
    std::optional<platform::NiveauJournal> Niveau;
    bool VerifierConfiguration = false;
    // A request for the running relay's control socket ("etat", "debloquer <adresse>",
    // "debloquer-tout", "deconnecter <ident>"); empty when the relay is to run.
    QStringList CommandeControle;
    // One of the forms that install or remove the service.
    bool FormeInstallation = false;
    // Why the command line cannot be used; empty when it can.
    QString Erreur;
};

// aParametres: the program's parameters without its path; those after "--" are kept as they
// are and not checked.
TLigneDeCommandeRelais LireLigneDeCommandeRelais(const QStringList &aParametres);

// Whether aTexte is a TCP port the relay can use (1-65535, digits only).
bool EstPortValide(const QString &aTexte);
// Whether aTexte can be a main server's address: a dotted IPv4 address, or a host name.
bool EstAdresseValide(const QString &aTexte);
