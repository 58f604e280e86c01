#pragma once
// Host records: what each end tells the other about itself in CM_ENVOYER_HOST.
#include "core/Type_ChaineCourte.h"
#include "transport/Type_Transport.h"

#include <QByteArray>

// Application name and version (272 bytes).
struct TypeNetVersion {
    static constexpr int TailleOctets = 272;

    TypeChaineCourte255Ansi NomApplication;
    quint32 NoVersion = 0;
    quint32 NoSousVersion = 0;
    quint32 NoRelease = 0;
    quint32 NoSousRelease = 0;

    static TypeNetVersion Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    friend bool operator==(const TypeNetVersion &, const TypeNetVersion &) = default;
};

// Client host record (305 bytes; peers may also send the 53-byte legacy form).
struct TypeEnvoiHostClient {
    static constexpr int TailleOctets = 305;
    static constexpr int TailleHeritee = 53;

    quint8 Genre = GP_Inconnu; // TypeGenreProcess
    TypeChaineCourte31Ansi Host;
    TypeNetVersion Version;

    static TypeEnvoiHostClient Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    QByteArray Octets() const;
    friend bool operator==(const TypeEnvoiHostClient &, const TypeEnvoiHostClient &) = default;
};

// Server host record (402 bytes; older peers send 108, 109, 360 or 361 bytes).
struct TypeEnvoiHostServeur {
    static constexpr int TailleOctets = 402;
    static constexpr int TailleHeritee109 = 109;

    TypeChaineCourte50Ansi NomFichier;
    TypeChaineCourte31Ansi Host;
    quint16 PortTCP = 0;
    TypeNetVersion VersionBase;
    quint32 IdentProfilServeur = 0;
    TypeChaineCourte40Ansi IdentifiantBase;

    static TypeEnvoiHostServeur Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    QByteArray Octets() const;
    // The 109-byte legacy form, for a peer that sent a 53-byte client record.
    QByteArray OctetsHerites109() const;
    friend bool operator==(const TypeEnvoiHostServeur &, const TypeEnvoiHostServeur &) = default;
};

// Turns a received server host record of any accepted size into the 402-byte form; any other
// size gives an all-zero record. Returns whether the size was an accepted one.
bool ConvertirHostServeur(const quint8 *aParametre, quint32 aTaille, TypeEnvoiHostServeur &aHost);

// Reads a received client host record of 305 or 53 bytes; false (and an all-zero record) for
// any other size.
bool ConvertirHostClient(const quint8 *aParametre, quint32 aTaille, TypeEnvoiHostClient &aHost);
