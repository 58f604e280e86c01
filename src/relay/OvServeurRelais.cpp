#include "relay/OvServeurRelais.h"

#include "relay/OvClientRelais.h"
#include "relay/SurveillanceAppariements.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"

TOvServeurRelais::TOvServeurRelais(QObject *aOwner)
    : TOvServeur(aOwner), FSurveillance(std::make_unique<TSurveillanceAppariements>(*this))
{
    SetGenreComposant(GENRE_COMPOSANT_RELAIS);
}

TOvServeurRelais::~TOvServeurRelais() = default;

TOvClientRelais *TOvServeurRelais::ClientRelais() const
{
    return dynamic_cast<TOvClientRelais *>(Partenaire());
}

void TOvServeurRelais::ConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                        qint32 aIdentConnexionServeur)
{
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client)) {
        client.IdentProfilServeur = IdentProfilServeur();
        TOvClientRelais *partenaire = ClientRelais();
        const bool demandable = partenaire && partenaire->TcpActif();
        // Not ready until the main server has given the sub-connection's ident: a socket
        // that closes meanwhile leaves the record for the late answer to remove. Without a
        // main server no answer will come, so the record stays ready to go with its socket.
        client.ConnexionPrete = !demandable;
        CommunicationTcpServeur()->ClientsConnectes()->Modifier(cle, client);
        if (demandable) {
            partenaire->CommunicationTcpClient()->DemanderIdentConnexion(aIdentConnexion,
                                                                         client.Adresse);
            FSurveillance->NoterDemande(aIdentConnexion);
        } else if (partenaire)
            // The relay cannot serve it now: told so, rather than left waiting for ever.
            CommunicationTcpServeur()->DeconnecterClient(cle, MDA_ArretFonctionServeur, 0);
    }
    TOvServeur::ConnexionServeur(aSender, aIdentConnexion, aIdentConnexionServeur);
}

void TOvServeurRelais::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                              TypeModeDeconnexionApplicatif aCause, double aParam)
{
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client)) {
        if (client.EstDirecte())
            // Closes the socket without answering; the record goes when the socket reports
            // its closure.
            CommunicationTcpServeur()->DeconnecterClient(cle, MDA_Aucun, 0);
        else
            CommunicationTcpServeur()->ClientNumeroDeconnecte(cle, true);
    }
    TOvServeur::DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
}

void TOvServeurRelais::ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                                           const TypeEnvoiHostClient &aHostClient)
{
    quint32 cle;
    TypeClientIP client;
    if (Partenaire() && ChercherClient(aIdentConnexion, cle, client)) {
        const QByteArray octets = aHostClient.Octets();
        TransmettreOrdrePartenaire(aIdentConnexion, CM_ENVOYER_HOST, octets.constData(),
                                   quint32(octets.size()));
    }
    TOvServeur::ReceptionHostClient(aSender, aIdentConnexion, aHostClient);
}

bool TOvServeurRelais::TraiterDemanderModeExclusif(const TypeSockAddrIn &,
                                                   const TypeInfosEchange &aInfosEchange, quint32,
                                                   const quint8 *aParametre, quint32 aTaille)
{
    // Exclusive mode is a logged-in user's request.
    if (aTaille == 1 && ClientLogue(aInfosEchange.IdentConnexion))
        TransmettreOrdrePartenaire(aInfosEchange.IdentConnexion, CM_DEMANDER_MODE_EXCLUSIF,
                                   aParametre, aTaille);
    return true;
}

bool TOvServeurRelais::TraiterQuitterModeExclusif(const TypeSockAddrIn &,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    if (aTaille == 2 && ClientLogue(aInfosEchange.IdentConnexion))
        TransmettreOrdrePartenaire(aInfosEchange.IdentConnexion, CM_QUITTER_MODE_EXCLUSIF,
                                   aParametre, aTaille);
    return true;
}

void TOvServeurRelais::ChangerBaseDemandee(qint32 aIdentConnexion, TypeGenreBaseDemandee aGenre,
                                           const QString &aStrBase)
{
    TCommunicationTcpServeur *tcp = CommunicationTcpServeur();
    if (!tcp->ClientsConnectes() || aIdentConnexion == 0)
        return;
    const quint32 cle = tcp->ClientsConnectes()->ChercherParIdentServeur(aIdentConnexion);
    TypeClientIP client;
    if (cle == 0 || !tcp->ClientsConnectes()->Lire(cle, client))
        return;
    client.GenreBaseDemandee = aGenre;
    client.StrBaseDemandee = aStrBase;
    // Written in the table directly: the transport's store would announce a change.
    tcp->ClientsConnectes()->Modifier(cle, client);
}
