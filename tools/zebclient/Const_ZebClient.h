#pragma once
// The log lines and messages of the demonstration client, in one place.
#include <QString>

enum class TexteClient {
    Usage,
    OptionInconnue,
    ValeurInvalide,
    RechercheServeur,
    ServeurTrouve,
    ConnexionServeur,
    Connecte,
    Identification,
    LoginAccepte,
    LoginRefuse,
    ServeurIntrouvable,
    ConnexionPerdue,
    EchoEnvoye,
    EchoRecu,
    EchoIncorrect,
    EchoEnEchec,
    OrdreRecu,
    MessageLibreRecu,
    MessageRecu,
    Attente,
    Termine,
    ResultatCharge,
    Latences,
    CpuProcessus,
    CpuClient,
    ClientsPrets,
    DepartAbsent,
    MotDePasseAbsent,
    Deconnecte,
    DeconnecteParServeur,
    CanalChiffre,
    CanalClair,
    ModeExclusifDemande,
    ModeExclusifReponse,
    BaseModifiee,
    AttenteArret,
    SignalArret,
};

// The text of aTexte, %1... to be filled with QString::arg.
QString TexteZebClient(TexteClient aTexte);
