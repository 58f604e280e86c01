#pragma once
// The client session's communication event, multicast to whoever subscribed in the events
// manager the session was given (the main server's interlocutor, the window that lists the
// present servers): (component, kind, ident, second value) with kind 0 when the present
// servers changed, 1 when the own connection is ready (ident: its connection ident), 2 when a
// connection went down (ident: the lost connection's).
#include "orders/I_CommuniquantReseau.h"
#include "shell/MulticastEvent.h"

class TEvenementCommunicationClient
    : public TMulticastEvent<ICommuniquantReseau *, qint32, qint32, qint32>
{
};
