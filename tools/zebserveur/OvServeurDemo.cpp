/*
 * Adapts the server session for the demonstration by wrapping one order handler and overriding a
 * few session events. The constructor replaces the authentication handler with one that calls the
 * original and may then clear the channel. The overrides treat sub-connections apart from direct
 * connections, since a sub-connection has no socket of its own, and they track which connection
 * the running order came from.
 */
#include "OvServeurDemo.h"

#include "orders/OrdreReseau.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"

TOvServeurDemo::TOvServeurDemo()
{
    // The authentication handler is wrapped: once it switched a direct connection to its
    // session key, the clear demonstration mode puts the channel back to clear.
    TXiOrdreReseau &ordres = CommunicationTcpServeur()->OrdresReseau();
    // The handlers are looked up in the table as it stands after the base constructor; orders
    // other than the authentication request keep their entry.
    for (quint32 numero : ordres.Numeros()) {
        TypeOrdreReseau ordre;
        if (!ordres.Lire(numero, ordre) || ordre.OrdreID != CM_DEMANDER_AUTHENTIFICATION)
            continue;
        // The original handler is captured by value, runs first, and its result is returned
        // unchanged. CanalClair is read at each call, so it can be set after construction, as
        // TServeurDemo::Demarrer does.
        ordre.TraitementOrdre = [this, suivant = ordre.TraitementOrdre](
                                    const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfos,
                                    quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) {
            const bool resultat = suivant(aAdresse, aInfos, aOrdreID, aParametre, aTaille);
            quint32 cle;
            TypeClientIP client;
            if (CanalClair && ChercherClient(aInfos.IdentConnexion, cle, client) &&
                client.EstDirecte()) {
                // The reset acts on the local copy of the record; ModifierClient writes it back,
                // without which it would have no effect on the connection.
                client.InfosFluxDonnees.Reinitialiser();
                CommunicationTcpServeur()->ModifierClient(cle, client, false);
            }
            return resultat;
        };
        ordres.Modifier(numero, ordre);
    }
}

void TOvServeurDemo::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                            TypeModeDeconnexionApplicatif aCause, double aParam)
{
    // The base class handles the event while the record still exists; removal comes after, and
    // only for a sub-connection.
    TOvServeur::DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client) && !client.EstDirecte())
        CommunicationTcpServeur()->ClientNumeroDeconnecte(cle, true);
}

void TOvServeurDemo::AvantTraitementOrdre(TOrdreReseau &aOrdre)
{
    // The ident is set before the base hook and cleared after the one in ApresTraitementOrdre, so
    // both base hooks run with it in place.
    FIdentConnexionEnCours = aOrdre.IdentConnexion();
    TOvServeur::AvantTraitementOrdre(aOrdre);
}

void TOvServeurDemo::ApresTraitementOrdre(TOrdreReseau &aOrdre)
{
    TOvServeur::ApresTraitementOrdre(aOrdre);
    FIdentConnexionEnCours = 0;
}

bool TOvServeurDemo::Logue(qint32 aIdentConnexion) const
{
    // An ident with no connected client yields false, the same as a client whose login was not
    // granted.
    TypeClientIP client;
    return LireClientConnecte(aIdentConnexion, client) && StatutAccorde(client.Statut);
}

bool TOvServeurDemo::TraiterDemanderModeExclusif(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *, quint32)
{
    if (SurDemandeModeExclusif)
        SurDemandeModeExclusif(aInfosEchange.IdentConnexion, true);
    // The reply carries 1 for a logged-in connection and 0 otherwise. The hook above has been told
    // in both cases, so refused requests are logged too.
    CommunicationTcpServeur()->EnvoyerReponseDemModeExclusif(
        aInfosEchange.IdentConnexion, Logue(aInfosEchange.IdentConnexion) ? 1 : 0);
    return true;
}

bool TOvServeurDemo::TraiterQuitterModeExclusif(const TypeSockAddrIn &,
                                                const TypeInfosEchange &aInfosEchange, quint32,
                                                const quint8 *, quint32)
{
    if (SurDemandeModeExclusif)
        SurDemandeModeExclusif(aInfosEchange.IdentConnexion, false);
    // Leaving follows the same rule as entering: 1 when logged in, 0 when not.
    CommunicationTcpServeur()->EnvoyerReponseLibModeExclusif(
        aInfosEchange.IdentConnexion, Logue(aInfosEchange.IdentConnexion) ? 1 : 0);
    return true;
}

void TOvServeurDemo::ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                                         const TypeEnvoiHostClient &aHostClient)
{
    TypeClientIP client;
    // This server's host record is sent to that one connection before the base class processes the
    // one received.
    if (LireClientConnecte(aIdentConnexion, client) && !client.EstDirecte())
        CommunicationTcp()->EnvoyerHostServeur({aIdentConnexion, GE_Unique});
    TOvServeur::ReceptionHostClient(aSender, aIdentConnexion, aHostClient);
}
