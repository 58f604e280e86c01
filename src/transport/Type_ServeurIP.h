#pragma once
// Record of one server found by the UDP presence query, and the parameter of the presence
// request.
#include "core/Type_ChaineCourte.h"
#include "core/Type_SockAddrIn.h"
#include "transport/BufferDynamique.h"
#include "transport/Type_Host.h"
#include "transport/Type_Transport.h"

#include <QByteArray>
#include <array>
#include <memory>

using TypeChaineCourte10Ansi = TypeChaineCourteAnsi<10>;
using TypeChaineCourte30Ansi = TypeChaineCourteAnsi<30>;

struct TypeServeurIP {
    TypeSockAddrIn Adresse;      // source of the server's datagrams
    qint32 IdentConnexion = 0;   // local ident of this record
    quint16 PortTCPEcoute = 0;   // from the server's host record
    TypeChaineCourte30Ansi Host; // machine name, cut to 30 characters
    TypeChaineCourte50Ansi Fichier;
    TypeChaineCourte40Ansi IdentifiantBase; // from a 402-byte host record
    // [0] emission, [1] reception; shared so that a reader keeps its buffer while a handler
    // removes the record.
    std::array<std::shared_ptr<TBufferDynamique>, 2> BuffersCommunication;
    quint32 ClientsConsult = 0; // not filled by the transport
    quint32 ClientsModifs = 0;  // not filled by the transport
    TypeNetVersion VersionBase;
    // Time of the last datagram from this server: one periodic sweep of the transport removes
    // the records silent for 20 s (instead of one timer per record).
    double DerniereActivite = 0;
    bool Visible = false; // a host record was received
};

// Parameter of CM_DEMANDER_PRESENCE (12 bytes): the sender's kind, then its application name.
struct TypeDemandePresence {
    static constexpr int TailleOctets = 12;

    quint8 GenreApplication = GP_Inconnu; // TypeGenreProcess
    TypeChaineCourte10Ansi NomApplication;

    // Raises when the name's length byte is above 10 or the bytes are too few.
    static TypeDemandePresence Lire(const quint8 *aParametre, quint32 aTaille);
    QByteArray Octets() const;
};
