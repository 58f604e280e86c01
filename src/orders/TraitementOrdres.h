#pragma once
// What a session component does with order bytes: write an order in a mode, read one back,
// and read, execute and answer a received order.
#include "orders/I_Interlocuteur.h"
#include "orders/OrdreReseau.h"
#include "platform/Exception.h"
#include "serialization/FormesSerialisation.h"

#include <QByteArray>
#include <exception>
#include <functional>

// The order written in aMode by a binary formatter (UTF-8, raise-on-error) with the
// interlocutor's context.
QByteArray SerialiserOrdre(const TOrdreReseau &aOrdre, const TFormeSerialisation &aMode);
// The order read from aOctets in aMode with aContexte; raises when the bytes do not hold an
// order (the meta-information error for an unregistered class name).
TOrdreReseauPtr DeserialiserOrdre(const QByteArray &aOctets, const TFormeSerialisation &aMode,
                                  const IInterfacePtr &aContexte = nullptr);
// The class name at the head of serialised bytes (empty when it cannot be read).
QString LireNomClasse(const QByteArray &aOctets);
// Whether the order held in request form by aOctets expects a reply; true when the bytes
// cannot be read as an order.
bool OrdreAttendReponse(const QByteArray &aOctets);

struct TReponseOrdre {
    QString NomClasse; // class name of the reply object (for the reply envelope)
    QByteArray Octets;
};

// The reply form of an executed order; when writing it raises, the reply form of a
// TOrdreDeclencherException carrying that exception.
TReponseOrdre SerialiserReponse(const TOrdreReseau &aOrdre);
// The reply form of a TOrdreDeclencherException carrying aException.
TReponseOrdre SerialiserException(const Exception &aException, const IInterfacePtr &aContexte);

struct TResultatExecutionOrdre {
    bool RepondreOrdre = false; // a reply is to be sent
    TReponseOrdre Reponse;
    // An exception that requires the server to stop, to raise again once the reply is sent.
    std::exception_ptr ExceptionArretServeur;
};

// Reads aOctets in request mode as an order for aInterlocuteur, gives it the connection
// ident, runs aAvant, executes it here, runs aApres (also when execution raised) and writes
// its reply when it expects one. An exception of the general class is answered with a
// transported exception when a reply is due: before the order could be read, when
// aRepondreSiEchecLecture; afterwards, when the order expects a reply. Other exceptions
// propagate.
TResultatExecutionOrdre ExecuterOrdreRecu(const QByteArray &aOctets,
                                          const IInterlocuteurPtr &aInterlocuteur,
                                          qint32 aIdentConnexion, bool aRepondreSiEchecLecture,
                                          const std::function<void(TOrdreReseau &)> &aAvant = {},
                                          const std::function<void(TOrdreReseau &)> &aApres = {});
