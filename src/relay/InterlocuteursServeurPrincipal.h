#pragma once
// The main server's interlocutors of the relay: the remote-invocation layer reaches the main
// server under the idents 2, 8 (users base), 4 and 16. Each talks through the relay client
// and follows its communication events, so that the relay's own orders are addressed to its
// own connection on the main server, and an outside client's order for one of them is
// forwarded rather than run by the relay.
#include "orders/I_Interlocuteur.h"

#include <vector>

class TOvClientRelais;
class TMulticastEventsManager;
class TInterlocuteurServeur;

class TInterlocuteursServeurPrincipal
{
public:
    // Idents in the order they are registered.
    static constexpr qint32 Idents[] = {2, 8, 4, 16};

    // Registers them in aGestionnaire; each subscribes to the client's communication events
    // in aEvenements (not owned; may be nullptr).
    TInterlocuteursServeurPrincipal(IGestionnaireInterlocuteursPtr aGestionnaire,
                                    TOvClientRelais *aClient, TMulticastEventsManager *aEvenements);
    // Unsubscribes and withdraws them from the manager.
    ~TInterlocuteursServeurPrincipal();

    TInterlocuteursServeurPrincipal(const TInterlocuteursServeurPrincipal &) = delete;
    TInterlocuteursServeurPrincipal &operator=(const TInterlocuteursServeurPrincipal &) = delete;

private:
    IGestionnaireInterlocuteursPtr FGestionnaire;
    TMulticastEventsManager *FEvenements;
    std::vector<std::shared_ptr<TInterlocuteurServeur>> FInterlocuteurs;
};
