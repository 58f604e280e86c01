#pragma once
// What the transports need of the black-listing object: recording the outcome of an event
// for an address (and machine). The black-listing class implements it.
#include "platform/Interface.h"

#include <QString>

// Names of the events the session and the transports report to the black-listing. They are
// identifiers, matched by the policy's declarations, never translated.
namespace evenements_blacklistage
{
inline constexpr const char *Connexion = "Connexion";
inline constexpr const char *IdentificationMachine = "IdentificationMachine";
inline constexpr const char *Identification = "Identification";
inline constexpr const char *Authentification = "Authentification";
inline constexpr const char *EchangeDonnees = "EchangeDonnées"; // UTF-8
} // namespace evenements_blacklistage

class ISignalementAnomalie : public virtual IInterface
{
public:
    // aNomEvenement: event name (case-insensitive); aIp: dotted IPv4 address;
    // aIdentifiantMachine: peer host name or empty; aEchec: failure (malus) or success
    // (bonus); aRaison: text used in the journals.
    virtual void EnregistrerResultatEvenement(const QString &aNomEvenement, const QString &aIp,
                                              const QString &aIdentifiantMachine, bool aEchec,
                                              const QString &aRaison) = 0;
};
