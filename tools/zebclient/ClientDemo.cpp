#include "ClientDemo.h"

#include "Const_ZebClient.h"
#include "commun/OrdresDemo.h"
#include "serialization/FormesSerialisation.h"
#include "serialization/TraitementOrdres.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationUdpClient.h"
#include "transport/XiServeurPresent.h"
#include "users/ChiffrementLogin.h"

#include <QTimer>
#include <cstdio>

TClientDemo::TClientDemo(int aNumero, const TOptionsClient &aOptions, bool aBavard)
    : FNumero(aNumero), FOptions(aOptions), FBavard(aBavard)
{
    // The demonstration client only reads.
    DefinirStatutDemande(DemandeConsult);
    SurReceptionHostServeur = [this](QObject *aSender, qint32, const TypeEnvoiHostServeur &) {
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
        if (aResultat != LoginOk || aStatut == NonAutorise) {
            Terminer(Fin::LoginRefuse,
                     TexteZebClient(TexteClient::LoginRefuse).arg(int(aResultat)));
            return;
        }
        Ecrire(TexteZebClient(TexteClient::LoginAccepte)
                   .arg(FNumero)
                   .arg(aUtilisateur)
                   .arg(int(aStatut)));
        if (SurLoginAccepte)
            SurLoginAccepte(*this);
        EnvoyerEcho();
    };
    SurReceptionMessage = [this](const TypeMessageStr &aMessage) {
        Ecrire(TexteZebClient(TexteClient::MessageRecu).arg(FNumero).arg(aMessage.Msg.Texte()));
        return true;
    };
}

TClientDemo::~TClientDemo()
{
    SurLoginAccepte = nullptr;
    SurFin = nullptr;
}

void TClientDemo::Ecrire(const QString &aLigne) const
{
    if (!FBavard)
        return;
    std::fputs(aLigne.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TClientDemo::Demarrer(const QString &aAdresse, quint16 aPort)
{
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
    const QString port = aPort != 0 ? QString::number(aPort) : GetPortTcpServeur();
    Ecrire(TexteZebClient(TexteClient::ConnexionServeur).arg(aAdresse, port));
    ConnecterServeur(aAdresse, port);
}

void TClientDemo::Identifier()
{
    if (FTermine)
        return;
    Ecrire(TexteZebClient(TexteClient::Identification).arg(FNumero).arg(FOptions.Login));
    DemanderIdentification(IdentConnexion(), ML_ModeAdministratif, LoginDepuisTexte(FOptions.Login),
                           MotDePasseDepuisTexte(FOptions.MotDePasse), TypeLoginCrypte{},
                           TypeMotDePasseCrypte{});
}

void TClientDemo::EnvoyerEcho()
{
    if (FTermine)
        return;
    if (FEnvoyees >= FOptions.Nombre) {
        Terminer(Fin::Succes, QString());
        return;
    }
    ++FEnvoyees;
    auto requete = TRequeteEchoDemo::Creer(FOptions.TailleEcho);
    FChargeAttendue = requete->Charge();
    FEchoEnVol = requete;
    Ecrire(TexteZebClient(TexteClient::EchoEnvoye).arg(FNumero).arg(FOptions.TailleEcho));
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
    if (!FEchoEnVol || enAttente.empty() || enAttente.front().Ordre != FEchoEnVol) {
        TOvClient::ReceptionReponseOrdreReseauTcp(aInfosEchange, aNomOrdre, aDonnees, aTaille);
        return;
    }
    const qint64 latence = FChrono.nsecsElapsed() / 1000;
    enAttente.pop_front();
    FEchoEnVol.reset();
    qsizetype recus = -1;
    try {
        const QByteArray octets(reinterpret_cast<const char *>(aDonnees), qsizetype(aTaille));
        const auto reponse = std::dynamic_pointer_cast<TRequeteEchoDemo>(
            DeserialiserOrdre(octets, TFSModeReponse::Mode()));
        if (reponse) {
            recus = reponse->Echo().size();
            if (reponse->Echo() != FChargeAttendue)
                recus = -1 - recus;
        }
    } catch (const Exception &) {
        // A transported exception or unreadable bytes: counted as a wrong reply.
    }
    if (recus < 0) {
        Terminer(Fin::EchoIncorrect, TexteZebClient(TexteClient::EchoIncorrect)
                                         .arg(FNumero)
                                         .arg(recus < -1 ? -1 - recus : 0)
                                         .arg(FChargeAttendue.size()));
        return;
    }
    FLatences.push_back(latence);
    Ecrire(TexteZebClient(TexteClient::EchoRecu).arg(FNumero).arg(recus).arg(latence));
    EnvoyerEcho();
}

bool TClientDemo::ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                                       const TypeEnvoiHostServeur &aHostServeur)
{
    if (aSender == CommunicationUdp() && !ConnecteEnTcp()) {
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
    return TOvClient::ReceptionHostServeur(aSender, aIdentConnexion, aHostServeur);
}

void TClientDemo::TraiterDesactivationTcp(QObject *aSender)
{
    TOvClient::TraiterDesactivationTcp(aSender);
    if (FPerteSignalee)
        return;
    FPerteSignalee = true;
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

void TClientDemo::Terminer(Fin aFin, const QString &aTexte)
{
    if (FTermine)
        return;
    FTermine = true;
    FEchoEnVol.reset();
    if (SurFin)
        SurFin(*this, aFin, aTexte);
}
