#pragma once
// The text of a relay's systemd unit: its identity, its command line, its folders and the
// sandbox every relay runs in. The installer writes it for each service it creates, and the
// package ships the same text for its own unit, so that both are hardened alike.
//
// The relay runs as an unprivileged system account, with the file system read-only except
// its settings folder (/etc/zebrelais: parameters document and machine registry store),
// its state folder (/var/lib/zebrelais: user registry store and journals) and its runtime
// folder (/run/<unit>). It gets no capability: a port below 1024 needs a drop-in (see the
// manual page).
#include <QString>

struct TypeDescriptionUnite {
    QString Titre;       // display name, after the maker's prefix
    QString Description; // the service's description; empty: none
    QString Groupe;      // the group's target is "<Groupe>.target"; empty: none
    QString Executable;  // absolute path of the program
    QString Parametres;  // the extra command line, before " -svc"
    QString Credential;  // file that systemd hands over as the password credential; empty: none
    QString Compte;      // the system account the relay runs as
};

// The account the package creates for the relay.
inline constexpr char CompteServiceParDefaut[] = "zebrelais";
inline constexpr char DossierParametresService[] = "/etc/zebrelais";
inline constexpr char DossierEtatService[] = "/var/lib/zebrelais";
// The service manager restarts a relay that sends no watchdog ping for this long.
inline constexpr int DelaiChienDeGardeSecondes = 60;

QString TexteUniteRelais(const TypeDescriptionUnite &aUnite);

// The group's target unit.
QString NomCibleGroupe(const QString &aGroupe);
QString TexteCibleGroupe(const QString &aGroupe);
