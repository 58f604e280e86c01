/*
 * Sorts what arrives on the main-server connection between the relay itself and the outside
 * clients whose sub-connections share it. Host records and order replies are compared with
 * IdentConnexion(): a match is the relay's own, while another ident is translated by
 * IdentConnexionPartenaire and sent out through the partner's TCP server transport. A translation
 * of 0 means that nobody is paired, and nothing is sent to a client. The partner can be absent, so
 * it is looked up again at each use. The different ways of losing the main server all lead to
 * ArreterServeurRelais.
 */
#include "relay/OvClientRelais.h"

#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/I_Interlocuteur.h"
#include "relay/OvServeurRelais.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"

#include <QTcpSocket>
#include <algorithm>

namespace
{
// Saturates instead of truncating: 300 becomes 255, whereas a bare cast would keep 300 modulo 256,
// that is 44, and make a high number look like a low one.
quint8 NumeroVersion(quint32 aNumero)
{
    return quint8(std::min<quint32>(aNumero, 255));
}
} // namespace

TypeVersion VersionDepuisNetVersion(const TypeNetVersion &aVersion)
{
    TypeVersion v;
    v.Nombres = {NumeroVersion(aVersion.NoVersion), NumeroVersion(aVersion.NoSousVersion),
                 NumeroVersion(aVersion.NoRelease), NumeroVersion(aVersion.NoSousRelease)};
    v.NomApplication = aVersion.NomApplication.Texte();
    return v;
}

TOvClientRelais::TOvClientRelais(QObject *aOwner) : TOvClient(aOwner)
{
    SetGenreComposant(GENRE_COMPOSANT_RELAIS);
}

TOvClientRelais::~TOvClientRelais() = default;

// The cast gives nullptr in two cases, no partner or a partner of another class, so callers need a
// single test.
TOvServeurRelais *TOvClientRelais::ServeurRelais() const
{
    return dynamic_cast<TOvServeurRelais *>(Partenaire());
}

// Evaluated afresh at each call, since the server half can stop between two messages. Handlers
// that use TcpPartenaire() directly accept a transport that is linked but not active.
TCommunicationTcpServeur *TOvClientRelais::TcpServeurActif() const
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    return tcp && tcp->Actif() ? tcp : nullptr;
}

// ---- Synchronous waits ----

bool TOvClientRelais::ReponseDemandeSynchroneA(qint32, qint32 aParam)
{
    // Another value leaves the wait running. The order counts as handled in both cases, hence the
    // constant true.
    if (aParam == 0)
        CommunicationTcpClient()->TerminerAttente(true);
    return true;
}

// Same rule as ReponseDemandeSynchroneA, on the same transport and therefore on the same pending
// wait.
bool TOvClientRelais::ReponseDemandeSynchroneB(qint32, qint32 aParam)
{
    if (aParam == 0)
        CommunicationTcpClient()->TerminerAttente(true);
    return true;
}

void TOvClientRelais::DebutAttenteReponse()
{
    // Reached from the transport's own start of a wait, which has already marked it busy;
    // marking it again would come back here.
    TCommunicationTcpClient *tcp = CommunicationTcpClient();
    if (!tcp->AttenteEnCours())
        tcp->DebutAttente();
}

// ---- Disconnections ----

void TOvClientRelais::ArreterServeurRelais()
{
    TOvClientServeur *serveur = Partenaire();
    if (!serveur)
        return;
    TCommunicationTcpServeur *tcp = TcpServeurActif();
    // With no active transport or no client table there is nobody to notify, so UDP and TCP stop
    // together in one call.
    if (!tcp || !tcp->ClientsConnectes()) {
        serveur->Desactiver(MDA_ArretFonctionServeur, {UDP, TCP}, true);
        return;
    }
    // The server transport drops its sockets at once when it stops, discarding what they
    // have not written yet: the disconnection is written out first so that every outside
    // client learns why it is dropped.
    tcp->EnvoyerDeconnexion({0, GE_TousConnectes}, MDA_ArretFonctionServeur);
    // flush() writes what the system accepts without blocking, so a slow client cannot hold the
    // relay here. Numbers whose record is gone and records without a socket are passed over.
    for (quint32 numero : tcp->ClientsConnectes()->Numeros())
        if (const TypeClientIP *client = tcp->ClientsConnectes()->Article(numero);
            client && client->SocketClient)
            client->SocketClient->flush();
    // UDP and TCP are stopped separately because the TCP clients have already been given their
    // cause above; TCP therefore ends with MDA_Aucun.
    serveur->Desactiver(MDA_ArretFonctionServeur, {UDP}, true);
    serveur->Desactiver(MDA_Aucun, {TCP}, true);
}

void TOvClientRelais::TraiterDesactivationTcp(QObject *aSender)
{
    // A socket error ends the connection without a disconnection notification: however the
    // main server is lost, the server half cannot go on without it.
    if (TcpServeurActif())
        ArreterServeurRelais();
    // The base handling comes after the server half has been stopped, and runs whether or not
    // there was one to stop.
    TOvClient::TraiterDesactivationTcp(aSender);
}

void TOvClientRelais::DeconnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                         qint32 aIdentConnexionServeur)
{
    // The same loss can also be reported through TraiterDesactivationTcp. The test makes the later
    // of the two skip the stop once the server transport is inactive.
    if (TcpServeurActif())
        ArreterServeurRelais();
    TOvClient::DeconnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
}

void TOvClientRelais::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                             TypeModeDeconnexionApplicatif aCause, double aParam)
{
    TOvClient::DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
    // If the relay's own ident is 12, a disconnection for 12 or 0 ends everything. One for 15,
    // paired with outside client 4, only sends the cause to client 4 and leaves the others
    // connected.
    if (aIdentConnexion == 0 || aIdentConnexion == IdentConnexion()) {
        CommunicationTcp()->Desactiver(MDA_Aucun, true);
        // Called without testing TcpServeurActif(), unlike in the two handlers above: a partner
        // whose TCP side is already down still has its UDP side stopped.
        ArreterServeurRelais();
        return;
    }
    if (TCommunicationTcpServeur *tcp = TcpServeurActif()) {
        const qint32 ident = IdentConnexionPartenaire(aIdentConnexion);
        if (ident != 0)
            tcp->EnvoyerDeconnexion({ident, GE_Unique}, aCause, 0);
    }
}

// ---- Pairing ----

void TOvClientRelais::CommunicationPrete(QObject *aSender, qint32 aIdentDistant,
                                         qint32 aIdentConnexion)
{
    // For an answer {4, 15}, ident 15 must translate to a non-zero ident before client 4 is sent
    // its own ident 4. The pair therefore has to be in the client record before this method runs.
    // The relay's own ident skips this and goes straight to the base.
    if (aIdentConnexion != IdentConnexion() && TcpActif()) {
        TCommunicationTcpServeur *tcp = TcpPartenaire();
        // The pairing answer may come for a client that left meanwhile: its record is gone
        // and nothing is sent.
        if (tcp && IdentConnexionPartenaire(aIdentConnexion) != 0)
            tcp->EnvoyerIdentConnexion(aIdentDistant, 0, aIdentDistant);
    }
    TOvClient::CommunicationPrete(aSender, aIdentDistant, aIdentConnexion);
}

// ---- Host records ----

bool TOvClientRelais::ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                           const TypeEnvoiHostServeur &aHostServeur)
{
    // Only a record delivered by a TCP transport is checked; with any other sender, or none, the
    // cast gives nullptr and the version is not looked at.
    if (dynamic_cast<TCommunicationTcp *>(aSender) &&
        !VerifierVersionServeur(VersionDepuisNetVersion(aHostServeur.VersionBase))) {
        // Returning here keeps the refused server's profile out of both halves, and neither the
        // paired client nor the base class sees the record.
        Desactiver(MDA_VersionsIncompatibles, {UDP, TCP}, false);
        return false;
    }
    // The server half copies this profile into the record of each outside client it finds in
    // ConnexionServeur, so it has to be given before those clients connect.
    if (aIdentConnexion == IdentConnexion()) {
        if (Partenaire())
            Partenaire()->SetIdentProfilServeur(aHostServeur.IdentProfilServeur);
    } else if (TcpActif()) {
        // The record is serialised again and sent under the outside client's ident. If that client
        // has left, ident is 0 and only the relay's own handling below remains.
        const qint32 ident = IdentConnexionPartenaire(aIdentConnexion);
        TCommunicationTcpServeur *tcp = TcpPartenaire();
        if (tcp && ident != 0) {
            const QByteArray octets = aHostServeur.Octets();
            tcp->EnvoyerOrdre({ident, GE_Unique}, CM_ENVOYER_HOST, octets.constData(),
                              quint32(octets.size()));
        }
    }
    // Stored for the relay's own connection and for sub-connections alike, and before the base
    // handler, so that code run from there already reads the new profile.
    SetIdentProfilServeur(aHostServeur.IdentProfilServeur);
    return TOvClient::ReceptionHostServeur(aSender, aIdentConnexion, aHostServeur);
}

void TOvClientRelais::RemplirHostClient(QObject *aSender, qint32 aIdentConnexion,
                                        TypeEnvoiHostClient &aHostClient)
{
    // The base must come first because RemplirHost overwrites part of what it writes. Without a
    // RemplirHost callback the base values stand.
    TOvClient::RemplirHostClient(aSender, aIdentConnexion, aHostClient);
    // An outside client's sub-connection announces that client's kind and machine, which
    // the relay's own values written just above must not hide from the main server.
    if (aSender == CommunicationTcp() && aIdentConnexion != IdentConnexion() && RemplirHost)
        RemplirHost(aSender, aIdentConnexion, aHostClient);
}

// ---- Serialised orders ----

bool TOvClientRelais::DeserialiserEtGererOrdreReseauTcp(qint32 aIdentifiantInterlocuteur,
                                                        const TypeSockAddrIn &aAdresse,
                                                        bool aInterceptionPossible,
                                                        const quint8 *aDonnees, quint32 aTaille,
                                                        const TypeInfosEchange &aInfosEchange,
                                                        const QString &aNomOrdre)
{
    // False tells the caller that the order was not run here; it is not deserialised at all.
    if (!InterlocuteurRecu(aIdentifiantInterlocuteur))
        return false;
    return TOvClient::DeserialiserEtGererOrdreReseauTcp(aIdentifiantInterlocuteur, aAdresse,
                                                        aInterceptionPossible, aDonnees, aTaille,
                                                        aInfosEchange, aNomOrdre);
}

void TOvClientRelais::ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                                     const QString &aNomOrdre,
                                                     const quint8 *aDonnees, quint32 aTaille)
{
    if (aInfosEchange.IdentConnexion == IdentConnexion()) {
        TOvClient::ReceptionReponseOrdreReseauTcp(aInfosEchange, aNomOrdre, aDonnees, aTaille);
        return;
    }
    // This tests the relay's own connection to the main server, not the partner's transport, which
    // is only checked for presence below.
    if (!TcpActif())
        return;
    const qint32 ident = IdentConnexionPartenaire(aInfosEchange.IdentConnexion);
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    if (tcp && ident != 0)
        tcp->RepondreOrdreReseau({ident, GE_Unique}, aNomOrdre, aDonnees, aTaille);
}

// ---- Exclusive mode ----

bool TOvClientRelais::TraiterRepondreDemModeExclusif(const TypeSockAddrIn &,
                                                     const TypeInfosEchange &aInfosEchange, quint32,
                                                     const quint8 *aParametre, quint32 aTaille)
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    const qint32 ident = IdentConnexionPartenaire(aInfosEchange.IdentConnexion);
    // The answer is a single byte, passed on as received. Any other size is consumed without a
    // reply to anyone, and the order still counts as handled.
    if (aTaille == 1 && tcp && ident != 0)
        tcp->EnvoyerReponseDemModeExclusif(ident, aParametre[0]);
    return true;
}

bool TOvClientRelais::TraiterRepondreLibModeExclusif(const TypeSockAddrIn &,
                                                     const TypeInfosEchange &aInfosEchange, quint32,
                                                     const quint8 *aParametre, quint32 aTaille)
{
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    const qint32 ident = IdentConnexionPartenaire(aInfosEchange.IdentConnexion);
    // Same size rule and same translation as for the request answer above, with the release reply
    // sent instead.
    if (aTaille == 1 && tcp && ident != 0)
        tcp->EnvoyerReponseLibModeExclusif(ident, aParametre[0]);
    return true;
}

bool TOvClientRelais::TraiterModeExclusifModifie(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    TCommunicationTcpServeur *tcp = TcpServeurActif();
    // The message has a fixed length of four single bytes followed by one 32-bit integer, 4 + 4 =
    // 8. Any other length is dropped before the reader is built.
    if (aTaille != 8 || !tcp)
        return true;
    // The reads must keep this order, since each one moves the reader on. Bytes 1, 1, 0, 2
    // followed by the integer 15 give process kind 1, mode on, no validation, action 2 and
    // requester 15.
    TLecteurOctets lecteur(aParametre, aTaille);
    const auto genreProc = TypeGenreProcess(lecteur.Lire8());
    const bool modeExclusif = lecteur.Lire8() != 0;
    const bool valider = lecteur.Lire8() != 0;
    const auto action = TypeActionExclusive(lecteur.Lire8());
    const qint32 identDemandeur = lecteur.LireI32();
    // ChangerDrapeau takes neither the action, the requester nor the validation, so all three are
    // placed on the transport first; set afterwards, they would still describe the previous change
    // while the flag is being changed.
    tcp->ActionModeExclusif = action;
    // The requester arrives as a main-server ident and is stored as the relay-side one; it becomes
    // 0 when it is not paired with a client of this relay.
    tcp->IdentDemandeurModeExclusif = IdentConnexionPartenaire(identDemandeur);
    tcp->ValidationModeExclusif = valider;
    tcp->ChangerDrapeau(DT_ModeExclusif, modeExclusif, genreProc,
                        IdentConnexionPartenaire(aInfosEchange.IdentConnexion));
    return true;
}

bool TOvClientRelais::TraiterVerrouModeExclusifModifie(const TypeSockAddrIn &,
                                                       const TypeInfosEchange &aInfosEchange,
                                                       quint32, const quint8 *aParametre,
                                                       quint32 aTaille)
{
    // Two bytes, the process kind and then the lock state: 1, 0 releases the lock for kind 1. The
    // flag is changed even while the server transport is inactive, and an unpaired ident does not
    // prevent it.
    TCommunicationTcpServeur *tcp = TcpPartenaire();
    if (aTaille == 2 && tcp)
        tcp->ChangerDrapeau(DT_VerrouModeExclusif, aParametre[1] != 0,
                            TypeGenreProcess(aParametre[0]),
                            IdentConnexionPartenaire(aInfosEchange.IdentConnexion));
    return true;
}

// ---- Requests ----

void TOvClientRelais::SignalerDebutRequeteServeur(QObject *aSender, qint32 aIdentConnexion)
{
    TOvClient::SignalerDebutRequeteServeur(aSender, aIdentConnexion);
    if (TcpServeurActif())
        if (TOvServeurRelais *serveur = ServeurRelais()) {
            // Signal first, then the start itself; SignalerFinRequeteServeur keeps the same order
            // for the end. Both happen only while the server transport is active.
            serveur->SignalerDebutRequete();
            serveur->DebutRequete();
        }
}

void TOvClientRelais::SignalerFinRequeteServeur(QObject *aSender, qint32 aIdentConnexion)
{
    // The relay's own bracketing closes before the server half repeats the end, as it opened
    // before the server half repeated the start.
    TOvClient::SignalerFinRequeteServeur(aSender, aIdentConnexion);
    if (TcpServeurActif())
        if (TOvServeurRelais *serveur = ServeurRelais()) {
            serveur->SignalerFinRequete();
            serveur->FinRequete();
        }
}
