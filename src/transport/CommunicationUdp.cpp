/*
 * Carries frames over one datagram socket and leaves the peer table to the derived class. A socket
 * notification runs through RecevoirDonnees to TraiterDatagramme, which filters the datagram, gets
 * the sender's buffer from InfosPair and hands the bytes to the inherited decoder. Outgoing frames
 * reach EnvoyerDonnees, which resolves idents to addresses through AdressesPairs or AdressePair.
 * Socket failures are stored in FDerniereErreur and raised by TraiterErreurSocket; work started by
 * a notification error has no caller to catch them, so it runs inside EnvoyerEnSignalant.
 */
#include "transport/CommunicationUdp.h"

#include "platform/Horloge.h"
#include "transport/ChiffrementTrame.h"
#include "transport/CommunicationUdpTrace.h"
#include "transport/Const_Transport.h"
#include "transport/IPAddress.h"
#include "transport/TraceReseau.h"
#include "transport/Type_ServeurIP.h"

#include <algorithm>

using platform::TSocketUdp;

TCommunicationUdp::TCommunicationUdp(QObject *aParent)
    : TCommunicationIp(aParent), FSocket(std::make_unique<TSocketUdp>())
{
    DefinirProtocole(UDP);
    FInfosFluxDonnees.Reinitialiser();
    EnregistrerOrdresReseauSerialises();
    EnregistrerOrdre(CM_SIGNALER_PRESENCE,
                     Traitement<&TCommunicationUdp::TraiterSignalerPresence>());
    FSocket->SurDonneesRecues = [this] { RecevoirDonnees(); };
    FSocket->SurErreur = [this](qint32 aCode) {
        // Stored before the wrapped call, so DerniereErreur() shows the code even when it raises
        // nothing.
        FDerniereErreur = aCode;
        EnvoyerEnSignalant([this, aCode] { TraiterErreurSocket(aCode); });
    };
    // With a 1 s period and a 20 s limit, a silent peer normally disappears 20 to 21 s after its
    // last datagram.
    FTimerBalayage.setInterval(1000);
    connect(&FTimerBalayage, &QTimer::timeout, this, [this] { BalayerPairsInactifs(); });
}

TCommunicationUdp::~TCommunicationUdp() = default;

// ---- Life cycle ----

bool TCommunicationUdp::ActiverCommunication()
{
    udp::Tracer(QStringLiteral("TCommunicationUdp(%x).ActiverCommunication (port local = "
                               "\"%s\", adresse locale = \"%s\") --->"),
                {udp::Identite(this), PortLocal(), AdresseLocale()});
    // Cleared first because the result below depends on it: an error left from an earlier run
    // would otherwise make this activation fail.
    FDerniereErreur = 0;
    if (!FSocket->Ouvrir(AdresseLocale(), PortLocal())) {
        FDerniereErreur = FSocket->DerniereErreur();
        // Raises for most codes. Those that raise nothing continue to the test below, where any
        // nonzero code skips the base activation and gives false.
        TraiterErreurSocket(FDerniereErreur);
    }
    const bool resultat = FDerniereErreur == 0 && TCommunicationIp::ActiverCommunication();
    // Own datagrams come back from one of the machine's addresses, or from the bound one.
    FAdressesLocales = TSocketUdp::AdressesLocales();
    // Zero is the wildcard address, which never identifies a sender, so only a specific bound
    // address is added.
    if (const quint32 liee = FSocket->AdresseLocale(); liee != 0)
        FAdressesLocales.push_back(liee);
    if (resultat)
        FTimerBalayage.start();
    udp::Tracer(QStringLiteral("TCommunicationUdp(%x).ActiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

bool TCommunicationUdp::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    udp::Tracer(QStringLiteral("TCommunicationUdp(%x).DesactiverCommunication () --->"),
                {udp::Identite(this)});
    bool resultat = true;
    // The socket is closed even when the farewell datagrams cannot be sent.
    EnvoyerEnSignalant([&] { resultat = TCommunicationIp::DesactiverCommunication(aCause); });
    // Repeated here because an exception during the farewell leaves the base method unfinished;
    // datagrams are ignored from this point on.
    DefinirActif(false);
    FTimerBalayage.stop();
    FSocket->Fermer();
    udp::Tracer(QStringLiteral("TCommunicationUdp(%x).DesactiverCommunication () <---"),
                {udp::Identite(this)});
    return resultat;
}

// ---- Receiving ----

void TCommunicationUdp::RecevoirDonnees()
{
    // A bounded batch: the socket notifies again while datagrams remain.
    platform::TypeDatagramme datagramme;
    // With 300 datagrams waiting, 256 turns are taken and 44 datagrams wait for the next
    // notification. A failed read also uses up a turn, so repeated failures cannot hold the loop
    // forever.
    for (int i = 0; i < 256 && FSocket->DatagrammeEnAttente(); ++i) {
        if (!FSocket->Recevoir(datagramme, TAILLE_MAX_DATAGRAMME))
            continue;
        // Checked for each datagram, since handling the previous one may have ended the activity;
        // the rest of the batch is then read and discarded.
        if (!Actif())
            continue;
        TraiterDatagramme(datagramme.Donnees,
                          TypeSockAddrIn::Depuis(datagramme.Adresse, datagramme.Port));
    }
}

// Both port and address must match: a program on this machine that sends from another port is
// still heard.
bool TCommunicationUdp::EstPropreDatagramme(const TypeSockAddrIn &aSource) const
{
    return aSource.Port == FSocket->PortLocal() &&
           std::find(FAdressesLocales.begin(), FAdressesLocales.end(), aSource.Adresse) !=
               FAdressesLocales.end();
}

void TCommunicationUdp::TraiterDatagramme(const QByteArray &aDatagramme,
                                          const TypeSockAddrIn &aSource)
{
    // Own datagrams are dropped before AccepterDatagramme, so they never count against a limit
    // kept there. A datagram of exactly 20482 bytes passes, one of 20483 does not.
    if (!Actif() || aDatagramme.size() > TAILLE_MAX_DATAGRAMME || EstPropreDatagramme(aSource))
        return;
    if (!AccepterDatagramme(aSource))
        return;
    TypeFormatFluxDonnees format;
    // This local share keeps the buffer alive if a handler removes the peer's record while its
    // frames are being decoded.
    std::shared_ptr<TBufferDynamique> buffer;
    if (!InfosPair(aSource, 1, format, buffer) || !buffer)
        return;
    buffer->Put(aDatagramme.constData(), aDatagramme.size());
    TraiterDonneesRecues(buffer, aSource, format, QString());
}

void TCommunicationUdp::BalayerPairsInactifs()
{
    // The product converts the delay to the clock's own unit before the subtraction.
    SupprimerPairsExpires(platform::Maintenant() - DELAI_INACTIVITE_MS * platform::UneMilliseconde);
}

// ---- Sending ----

void TCommunicationUdp::EnvoyerDemandePresence()
{
    TypeDemandePresence demande;
    demande.GenreApplication = GenreApplication();
    // The server converts its own name the same way before comparing, so equal names still match
    // after conversion.
    demande.NomApplication = TypeChaineCourte10Ansi::DepuisTexte(NomApplication());
    const QByteArray octets = demande.Octets();
    EnvoyerOrdre(TypeInfosEchange{0, GE_Diffusion}, CM_DEMANDER_PRESENCE, octets.constData(),
                 quint32(octets.size()));
}

void TCommunicationUdp::EnvoyerDonnees(const TypeInfosEchange &aInfosEchange,
                                       const QByteArray &aTrame)
{
    if (!FSocket->Ouvert())
        return;
    // Encoded once, before the recipients are chosen, so all of them receive identical bytes.
    const QByteArray datagramme = ChiffrerTrame(aTrame, FInfosFluxDonnees.Emission());
    switch (aInfosEchange.Genre) {
    case GE_TousConnectes:
        for (const TypeSockAddrIn &a : AdressesPairs())
            EnvoyerDatagramme(datagramme, a.Adresse, a.Port);
        break;
    case GE_Unique: {
        TypeSockAddrIn a;
        // An ident without a record sends nothing and reports nothing.
        if (AdressePair(aInfosEchange.IdentConnexion, a))
            EnvoyerDatagramme(datagramme, a.Adresse, a.Port);
        break;
    }
    case GE_Diffusion: {
        quint16 port = 0;
        // Resolved at each broadcast, so a port changed by DefinirPortServeur applies to the next
        // one.
        if (!TSocketUdp::ResoudrePort(PortServeur(), port))
            throw EConversionPortImpossible(PortServeur());
        const auto adresse = TIPAddress::Parse(FAdresseDiffusion);
        // An address text that cannot be parsed falls back to the general broadcast address.
        EnvoyerDatagramme(datagramme,
                          adresse ? adresse->ValeurHote() : TIPAddress::Broadcast().ValeurHote(),
                          port);
        break;
    }
    default:
        break;
    }
}

void TCommunicationUdp::EnvoyerDatagramme(const QByteArray &aDatagramme, quint32 aAdresse,
                                          quint16 aPort)
{
    // A send that would block raises nothing, and the datagram is not kept for another try.
    if (!FSocket->Envoyer(aDatagramme, aAdresse, aPort)) {
        FDerniereErreur = FSocket->DerniereErreur();
        TraiterErreurSocket(FDerniereErreur);
    }
}

// ---- Errors ----

void TCommunicationUdp::TraiterErreurSocket(qint32 aCode)
{
    switch (aCode) {
    case platform::ERREUR_SOCKET_AUCUNE:
    case platform::ERREUR_SOCKET_BLOQUANTE:
        return;
    case platform::ERREUR_SOCKET_ADRESSE_UTILISEE:
        throw EActivationImpossible(PortLocal());
    case platform::ERREUR_SOCKET_NOM_INCONNU:
        throw EConversionPortImpossible(PortLocal());
    default:
        throw EErreurReseau(aCode, FSocket->TexteAdresse());
    }
}

// Only network exceptions are caught; others still reach the caller. The exception passed to
// SurErreurReseau lives only until the callback returns, so a listener that needs it later must
// copy it.
void TCommunicationUdp::EnvoyerEnSignalant(const std::function<void()> &aEnvoi)
{
    try {
        aEnvoi();
    } catch (const EExceptionReseau &e) {
        udp::Tracer(QStringLiteral("TCommunicationUdp(%x) : %s"),
                    {udp::Identite(this), e.Message()});
        if (SurErreurReseau)
            SurErreurReseau(this, e);
    }
}
