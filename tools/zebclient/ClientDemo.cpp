/*
 * Drives one demonstration client through host exchange, identification, login, an optional
 * request for exclusive mode, and a series of echoes. No step waits for the next: each is started
 * by the callback or overridden handler that receives the previous answer. One echo at most is in
 * flight, held in FEchoEnVol, and its reply is checked before another is sent. FTermine stops
 * further steps once the run has ended, and FPerteSignalee keeps one loss of connection from being
 * reported twice; SurFin receives the outcome.
 */
#include "ClientDemo.h"

#include "Const_ZebClient.h"
#include "commun/CausesDeconnexion.h"
#include "commun/EchoDemo.h"
#include "orders/Interlocuteur.h"
#include "orders/OrdreDeclencherException.h"
#include "orders/TraitementOrdres.h"
#include "serialization/FormesSerialisation.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/Type_InfosFluxDonnees.h"
#include "transport/XiServeurPresent.h"
#include "users/ChiffrementLogin.h"

#include <QTimer>
#include <chrono>
#include <cstdio>

namespace
{
// What came back for an echo: the returned bytes, or why there are none.
struct TReponseEcho {
    // Kept apart from Octets because an echo of zero bytes is a valid answer.
    bool Recue = false;
    QByteArray Octets;
    QString Erreur; // the failed result or the transported exception, when there is one
};

// Sorts a reply into payload, failed result or transported exception. Anything else leaves Recue
// false and Erreur empty, which the caller reports as an incorrect echo.
TReponseEcho LireReponseEcho(const QByteArray &aOctets)
{
    TReponseEcho lue;
    try {
        const TOrdreReseauPtr reponse = DeserialiserOrdre(aOctets, TFSModeReponse::Mode());
        if (const auto invocation = std::dynamic_pointer_cast<TOrdreInvocationService>(reponse)) {
            const IResultatPtr resultat = invocation->ResultatTraiter();
            // The result is tested before the return value, so a failed call is reported with its
            // own message.
            if (EstEchec(resultat))
                lue.Erreur = resultat->Message();
            else if (const auto charge =
                         std::dynamic_pointer_cast<TChargeEchoDemo>(invocation->Retour())) {
                lue.Recue = true;
                lue.Octets = charge->Octets();
            }
        } else if (const auto exception =
                       std::dynamic_pointer_cast<TOrdreDeclencherException>(reponse)) {
            if (const auto transportee = exception->ExceptionTransportee())
                lue.Erreur = transportee->Message();
        }
    } catch (const Exception &e) {
        // Decoding errors become text here instead of escaping into the network handler that
        // called.
        lue.Erreur = e.Message();
    }
    return lue;
}
// The payload of each echo: the options' pattern repeated, or the default pattern.
QByteArray ChargeEcho(const TOptionsClient &aOptions)
{
    if (aOptions.Motif.isEmpty())
        return ChargeEchoParDefaut(aOptions.TailleEcho);
    // Sizes count UTF-8 bytes, not characters, so the cut below may fall inside an accented
    // letter.
    const QByteArray motif = aOptions.Motif.toUtf8();
    // The extra copy covers the remainder of the division: "abc" for 10 bytes gives 10 / 3 + 1 = 4
    // copies, 12 bytes, then cut to 10. The pattern is not empty here, so the divisor is not zero.
    QByteArray charge = motif.repeated(aOptions.TailleEcho / motif.size() + 1);
    charge.truncate(aOptions.TailleEcho);
    return charge;
}
} // namespace

// Installs the callbacks that link the steps, before Demarrer opens any connection. They capture
// this, so they are valid only as long as the client is.
TClientDemo::TClientDemo(int aNumero, const TOptionsClient &aOptions, bool aBavard)
    : FNumero(aNumero), FOptions(aOptions), FBavard(aBavard),
      FInterlocuteurEcho(std::make_shared<TInterlocuteur>(echodemo::IdentInterlocuteur, this))
{
    // The demonstration client only reads.
    DefinirStatutDemande(DemandeConsult);
    SurReceptionHostServeur = [this](QObject *aSender, qint32, const TypeEnvoiHostServeur &) {
        // Host answers can also come from UDP; only the TCP one starts the conversation, and the
        // flag makes a repeated answer harmless.
        if (aSender == CommunicationTcp() && !FIdentificationDemandee) {
            FIdentificationDemandee = true;
            Ecrire(TexteZebClient(TexteClient::Connecte).arg(FNumero).arg(IdentConnexion()));
            // The host exchange is still being read: the conversation starts after it.
            QTimer::singleShot(0, this, [this] { Identifier(); });
        }
        return true;
    };
    SurReponseLogin = [this](qint32, quint8, quint32 aUtilisateur, quint32,
                             TypeStatutConnection aStatut, TypeResultatReponseLogin aResultat) {
        // Both values must be good: a LoginOk with the status NonAutorise still counts as a
        // refusal.
        if (aResultat != LoginOk || aStatut == NonAutorise) {
            Terminer(Fin::LoginRefuse,
                     TexteZebClient(TexteClient::LoginRefuse).arg(int(aResultat)));
            return;
        }
        // Set before SurLoginAccepte runs; from here on, changes to the users base are reported.
        FLogue = true;
        Ecrire(TexteZebClient(TexteClient::LoginAccepte)
                   .arg(FNumero)
                   .arg(aUtilisateur)
                   .arg(int(aStatut)));
        Ecrire(TexteZebClient(CanalChiffre() ? TexteClient::CanalChiffre : TexteClient::CanalClair)
                   .arg(FNumero));
        if (SurLoginAccepte)
            SurLoginAccepte(*this);
        // With FDepartCommun set the client stays logged in and idle until Partir is called
        // separately, which lets several clients start together.
        if (!FDepartCommun)
            Partir();
    };
    // The users base of this process is shared by every client of a load run: only the
    // printing client reports its changes.
    if (FBavard) {
        SurChangementUtilisateurs = [this](TypeGenreModif aGenre, quint32 aIdent) {
            SignalerModificationBase(QStringLiteral("utilisateur"), aGenre, aIdent);
        };
        SurChangementGroupesUtilisateurs = [this](TypeGenreModif aGenre, quint32 aIdent) {
            SignalerModificationBase(QStringLiteral("groupe"), aGenre, aIdent);
        };
        SurChangementProfilsServeurs = [this](TypeGenreModif aGenre, quint32 aIdent) {
            SignalerModificationBase(QStringLiteral("profil"), aGenre, aIdent);
        };
        SurChangementAffectationsUtilisateurs = [this](TypeGenreModif aGenre, quint32 aIdent) {
            SignalerModificationBase(QStringLiteral("affectation"), aGenre, aIdent);
        };
    }
    SurReceptionMessage = [this](const TypeMessageStr &aMessage) {
        Ecrire(TexteZebClient(TexteClient::MessageRecu).arg(FNumero).arg(aMessage.Msg.Texte()));
        return true;
    };
}

TClientDemo::~TClientDemo()
{
    // Detaches the owner first, so a connection closing during the rest of the destruction cannot
    // call back with a half-destroyed client.
    SurLoginAccepte = nullptr;
    SurFin = nullptr;
}

void TClientDemo::Ecrire(const QString &aLigne) const
{
    if (!FBavard)
        return;
    std::fputs(aLigne.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed line by line, so the output appears at once even when stdout is a pipe or a file.
    std::fflush(stdout);
}

void TClientDemo::Demarrer(const QString &aAdresse, quint16 aPort)
{
    // Without an address the server is searched for over UDP. Port, broadcast address and
    // automatic TCP connection are set before Activer, so the search starts with them.
    if (aAdresse.isEmpty()) {
        if (!FOptions.PortUdp.isEmpty())
            SetPortUdpServeur(FOptions.PortUdp);
        if (!FOptions.Diffusion.isEmpty())
            CommunicationUdpClient()->DefinirAdresseDiffusion(FOptions.Diffusion);
        DefinirConnexionTcpAutomatique(true);
        Ecrire(TexteZebClient(TexteClient::RechercheServeur).arg(GetPortUdpServeur()));
        Activer({UDP});
        return;
    }
    // Port 0 means "not given" and falls back to the configured TCP port.
    const QString port = aPort != 0 ? QString::number(aPort) : GetPortTcpServeur();
    Ecrire(TexteZebClient(TexteClient::ConnexionServeur).arg(aAdresse, port));
    ConnecterServeur(aAdresse, port);
}

// Starts the work after login. With exclusive mode requested, only the question is sent here and
// TraiterRepondreDemModeExclusif sends the first echo.
void TClientDemo::Partir()
{
    if (FTermine)
        return;
    if (FOptions.ModeExclusif) {
        Ecrire(TexteZebClient(TexteClient::ModeExclusifDemande).arg(FNumero));
        CommunicationTcpClient()->EnvoyerDemandeModeExclusif({IdentConnexion(), GE_Unique}, 1);
        return; // the echoes start with the answer
    }
    EnvoyerEcho();
}

qint64 TClientDemo::MaintenantNs()
{
    // The steady clock does not jump when the system time is changed. Its origin is arbitrary, so
    // only differences between two readings mean something.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TClientDemo::Identifier()
{
    // The call comes from a timer, and the client may have ended in between.
    if (FTermine)
        return;
    Ecrire(TexteZebClient(TexteClient::Identification).arg(FNumero).arg(FOptions.Login));
    DemanderIdentification(IdentConnexion(), ML_ModeAdministratif, LoginDepuisTexte(FOptions.Login),
                           MotDePasseDepuisTexte(FOptions.MotDePasse), TypeLoginCrypte{},
                           TypeMotDePasseCrypte{});
}

// Sends one echo, or ends the run when all have been sent. Each correct reply leads back here:
// with Nombre at 3, calls one to three send and the fourth ends with success. Nombre at 0 succeeds
// without sending anything.
void TClientDemo::EnvoyerEcho()
{
    if (FTermine)
        return;
    if (FEnvoyees >= FOptions.Nombre) {
        Terminer(Fin::Succes, QString());
        return;
    }
    ++FEnvoyees;
    const QByteArray charge = ChargeEcho(FOptions);
    auto requete = CreerRequeteEcho(charge, FInterlocuteurEcho);
    // Expected bytes and order are stored before sending, so they are in place whenever the reply
    // arrives.
    FChargeAttendue = charge;
    FEchoEnVol = requete;
    Ecrire(TexteZebClient(TexteClient::EchoEnvoye).arg(FNumero).arg(FOptions.TailleEcho));
    // Started after the payload is built, so its preparation is not part of the latency.
    FChrono.start();
    IResultatPtr resultat;
    EnvoyerOrdreReseauAsynchrone(1, {IdentConnexion(), GE_Unique}, resultat, 0, requete);
}

void TClientDemo::ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                                 const QString &aNomOrdre, const quint8 *aDonnees,
                                                 quint32 aTaille)
{
    // Replies come back in sending order: only the oldest pending order can be this one.
    auto &enAttente = OrdresEnAttenteModifiables();
    // The order is compared by pointer, and empty() must come before front(). Replies to other
    // orders go to the base class.
    if (!FEchoEnVol || enAttente.empty() || enAttente.front().Ordre != FEchoEnVol) {
        TOvClient::ReceptionReponseOrdreReseauTcp(aInfosEchange, aNomOrdre, aDonnees, aTaille);
        return;
    }
    // Nanoseconds to microseconds, 2500000 giving 2500; read before decoding, which therefore
    // isn't measured.
    const qint64 latence = FChrono.nsecsElapsed() / 1000;
    // The base handler is not called on this path, so the order is removed here. Left at the
    // front, it would keep the next echo's reply from being recognised.
    enAttente.pop_front();
    FEchoEnVol.reset();
    const TReponseEcho reponse =
        LireReponseEcho(QByteArray(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille)));
    // Tested first: an error also leaves Recue false and would otherwise be shown as a mere
    // difference in size.
    if (!reponse.Erreur.isEmpty()) {
        Terminer(Fin::EchoIncorrect,
                 TexteZebClient(TexteClient::EchoEnEchec).arg(FNumero).arg(reponse.Erreur));
        return;
    }
    // Every byte counts: a reply meant for another client, or cut short, is wrong.
    if (!reponse.Recue || reponse.Octets != FChargeAttendue) {
        Terminer(Fin::EchoIncorrect, TexteZebClient(TexteClient::EchoIncorrect)
                                         .arg(FNumero)
                                         .arg(reponse.Octets.size())
                                         .arg(FChargeAttendue.size()));
        return;
    }
    const qsizetype recus = reponse.Octets.size();
    // Only correct replies are recorded, each with its arrival time and its latency.
    FReponses.push_back({MaintenantNs(), latence});
    Ecrire(TexteZebClient(TexteClient::EchoRecu).arg(FNumero).arg(recus).arg(latence));
    EnvoyerEcho();
}

bool TClientDemo::ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                       const TypeEnvoiHostServeur &aHostServeur)
{
    if (aSender == CommunicationUdp() && !ConnecteEnTcp()) {
        // Number 0 means that the ident is not in the list, and Article is then not called.
        const quint32 numero =
            CommunicationUdpClient()->ServeursPresents().ChercherParIdent(aIdentConnexion);
        if (numero != 0)
            Ecrire(TexteZebClient(TexteClient::ServeurTrouve)
                       .arg(CommunicationUdpClient()
                                ->ServeursPresents()
                                .Article(numero)
                                ->Adresse.AdresseTexte())
                       .arg(aHostServeur.PortTCP));
    }
    // The line above is only information; the base handler runs in every case.
    return TOvClient::ReceptionHostServeur(aSender, aIdentConnexion, aHostServeur);
}

void TClientDemo::SignalerModificationBase(const QString &aTable, TypeGenreModif aGenre,
                                           quint32 aIdent)
{
    // The base fetched at login fills the copy first: only what comes after is a push.
    if (!FLogue)
        return;
    // Indexed directly by aGenre, so the texts must stay in the order of the enumeration. A value
    // above GM_Suppression takes the first text instead of reading past the table.
    static const char *const genres[] = {"création", "modification", "suppression"};
    Ecrire(TexteZebClient(TexteClient::BaseModifiee)
               .arg(FNumero)
               .arg(aTable)
               .arg(aIdent)
               .arg(QString::fromUtf8(genres[aGenre <= GM_Suppression ? aGenre : 0])));
}

bool TClientDemo::CanalChiffre() const
{
    TypeInfosFluxDonnees infos;
    CommunicationTcp()->LireInfosFluxDonnees(IdentConnexion(), infos);
    // Each direction has its own mode; the channel counts as encrypted only if both are.
    return infos.Emission().Mode == MODE_FLUX_CHIFFRE &&
           infos.Reception().Mode == MODE_FLUX_CHIFFRE;
}

bool TClientDemo::TraiterRepondreAuthentification(const TypeSockAddrIn &aAdresse,
                                                  const TypeInfosEchange &aInfosEchange,
                                                  quint32 aOrdreID, const quint8 *aParametre,
                                                  quint32 aTaille)
{
    // For a clear channel, a successful answer on this client's own connection leads straight to
    // the login request, bypassing the base class. Failures and other connections still take the
    // normal path.
    if (FOptions.CanalClair && EstConnexionPropre(aInfosEchange.IdentConnexion) &&
        TypeReponseAuthentification::Lire(aParametre, aTaille).Resultat == LoginOk) {
        DemanderLogin(IdentConnexion(), StatutDemande());
        return true;
    }
    return TOvClient::TraiterRepondreAuthentification(aAdresse, aInfosEchange, aOrdreID, aParametre,
                                                      aTaille);
}

bool TClientDemo::TraiterRepondreDemModeExclusif(const TypeSockAddrIn &, const TypeInfosEchange &,
                                                 quint32, const quint8 *aParametre, quint32 aTaille)
{
    // The answer is a single byte. Any other size gives -1, printed as "refusé (-1)".
    const int valeur = aTaille == 1 ? aParametre[0] : -1;
    Ecrire(TexteZebClient(TexteClient::ModeExclusifReponse)
               .arg(FNumero)
               .arg(valeur == 1 ? QStringLiteral("accordé (1)")
                                : QStringLiteral("refusé (%1)").arg(valeur)));
    // The echoes start whether the mode was granted or refused. The count of 0 prevents a second
    // answer from starting another series alongside the first.
    if (FOptions.ModeExclusif && !FTermine && FEnvoyees == 0)
        EnvoyerEcho();
    return true;
}

void TClientDemo::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                         TypeModeDeconnexionApplicatif aCause, double aParam)
{
    TOvClient::DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
    Ecrire(TexteZebClient(TexteClient::Deconnecte)
               .arg(FNumero)
               .arg(NomCauseDeconnexion(aCause))
               .arg(int(aCause))
               .arg(aParam));
    // The closing socket that follows is this same end, not a second one.
    if (FPerteSignalee)
        return;
    // Both flags are set before SurFin, so a socket closing during the callback finds them.
    // Terminer is not used because it stays silent once the echoes are done, whereas a
    // disconnection by the server must be reported even then.
    FPerteSignalee = true;
    FTermine = true;
    FEchoEnVol.reset();
    if (SurFin)
        SurFin(*this, Fin::DeconnecteParServeur, TexteZebClient(TexteClient::DeconnecteParServeur));
}

void TClientDemo::TraiterDesactivationTcp(QObject *aSender)
{
    TOvClient::TraiterDesactivationTcp(aSender);
    // Already reported by DeconnexionApplicative; without this test the socket's closing would be
    // announced as a second end.
    if (FPerteSignalee)
        return;
    FPerteSignalee = true;
    // Terminer would ignore this loss because the run is already over, so SurFin is called
    // directly and may thus be called a second time for the same client.
    if (FTermine) {
        // Lost while staying logged in after the echoes.
        if (SurFin)
            SurFin(*this, Fin::ConnexionPerdue, TexteZebClient(TexteClient::ConnexionPerdue));
        return;
    }
    // A connection that never reached the host exchange found no server there.
    if (!FIdentificationDemandee)
        Terminer(Fin::ServeurIntrouvable, TexteZebClient(TexteClient::ServeurIntrouvable));
    else
        Terminer(Fin::ConnexionPerdue, TexteZebClient(TexteClient::ConnexionPerdue));
}

// The first end wins: later calls return without reaching SurFin, so a success is not overwritten
// by a subsequent error.
void TClientDemo::Terminer(Fin aFin, const QString &aTexte)
{
    if (FTermine)
        return;
    FTermine = true;
    // A late reply to the abandoned echo no longer matches and goes to the base class.
    FEchoEnVol.reset();
    if (SurFin)
        SurFin(*this, aFin, aTexte);
}
