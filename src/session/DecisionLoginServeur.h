#pragma once
// The login decision of a server session that has no partner to ask: from the requested
// status and profile, the connection's record and the users base, the status granted and the
// result code answered with CM_REPONDRE_LOGIN.
#include "orders/Type_BaseUtilisateurs.h"
#include "session/Type_LoginServeur.h"
#include "transport/Type_ClientIP.h"

#include <functional>
#include <optional>

// The guest and extended access checks (assigned by the owner; see DeciderLoginServeur for
// what an unassigned one answers).
struct TEvenementsAccesLoginServeur {
    using TypeVerifierAccesInvite =
        std::function<bool(quint32 aIdentEtendu, TypeResultatReponseLogin &aResultCnx)>;
    using TypeVerifierAccesEtendu =
        std::function<bool(quint32 aIdentEtendu, const TypeLoginCrypte &aLoginEtendu,
                           TypeResultatReponseLogin &aResultCnx)>;

    TypeVerifierAccesInvite SurVerifierAccesServeur;
    TypeVerifierAccesInvite SurVerifierAccesServeurHttp;
    TypeVerifierAccesInvite SurVerifierAccesRelais;
    TypeVerifierAccesEtendu SurVerifierAccesEtendu;
    TypeVerifierAccesEtendu SurVerifierAccesRestreint;
};

// What the decision reads and does around the record.
struct TContexteDecisionLoginServeur {
    // The user whose login equals the given one (users-base comparison), none when absent.
    std::function<std::optional<TypeUtilisateur>(const TypeLoginCrypte &aLogin)>
        ChercherUtilisateur;
    // The user's group for a server profile (through the assignments), none when absent.
    std::function<std::optional<TypeGroupeUtilisateurs>(const TypeUtilisateur &aUtilisateur,
                                                        quint32 aIdentProfilServeur)>
        GroupePourProfil;
    // The text a scrambled login reads back as.
    std::function<QString(const TypeLoginCrypte &aLogin)> TexteLogin;
    // Writes the record back into the connected-clients table.
    std::function<void(const TypeClientIP &aClient)> Stocker;
    // The stores of the decision's intermediate steps, which announce nothing to the client
    // (Stocker when not assigned); only the final store re-sends the exclusive mode.
    std::function<void(const TypeClientIP &aClient)> StockerEtape;
    // A guest login asking for more than guest rights on a primary connection.
    std::function<void(const TypeClientIP &aClient)> SignalerLoginInvite;
    TEvenementsAccesLoginServeur Evenements;
};

// Decides, updates and stores aClient, and returns the answer to send. An unknown login is
// refused (NonAutorise, LoginInconnu) whatever the profile asked for.
TypeReponseLogin DeciderLoginServeur(const TypeDemandeLogin &aDemande, TypeClientIP &aClient,
                                     const TContexteDecisionLoginServeur &aContexte);

TypeLoginCrypte VersLoginCrypte(const TypeOctetsLoginCrypte &aOctets);
