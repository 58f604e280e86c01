#include "relay/OvServeurRelais.h"

#include "relay/OvClientRelais.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"

TOvServeurRelais::TOvServeurRelais(QObject *aOwner) : TOvServeur(aOwner)
{
    SetGenreComposant(GENRE_COMPOSANT_RELAIS);
}

TOvServeurRelais::~TOvServeurRelais() = default;

TOvClientRelais *TOvServeurRelais::ClientRelais() const
{
    return dynamic_cast<TOvClientRelais *>(Partenaire());
}

void TOvServeurRelais::TransmettreAuServeurPrincipal(qint32 aIdentConnexion, quint32 aOrdreID,
                                                     const void *aParametre, quint32 aTaille)
{
    TCommunicationTcp *tcp = TcpPartenaireActif();
    const qint32 identServeur = IdentConnexionPartenaire(aIdentConnexion);
    if (tcp && identServeur != 0)
        tcp->EnvoyerOrdre({identServeur, GE_Unique}, aOrdreID, aParametre, aTaille);
}

void TOvServeurRelais::ConnexionServeur(QObject *aSender, qint32 aIdentConnexion,
                                        qint32 aIdentConnexionServeur)
{
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client)) {
        client.IdentProfilServeur = IdentProfilServeur();
        // Not ready until the main server has given the sub-connection's ident: a socket
        // that closes meanwhile leaves the record for the late answer to remove.
        client.ConnexionPrete = false;
        CommunicationTcpServeur()->ClientsConnectes()->Modifier(cle, client);
        TOvClientRelais *partenaire = ClientRelais();
        if (partenaire && partenaire->TcpActif())
            partenaire->CommunicationTcpClient()->DemanderIdentConnexion(aIdentConnexion,
                                                                         client.Adresse);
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
        TransmettreAuServeurPrincipal(aIdentConnexion, CM_ENVOYER_HOST, octets.constData(),
                                      quint32(octets.size()));
    }
    TOvServeur::ReceptionHostClient(aSender, aIdentConnexion, aHostClient);
}

bool TOvServeurRelais::TraiterDemanderModeExclusif(const TypeSockAddrIn &,
                                                   const TypeInfosEchange &aInfosEchange, quint32,
                                                   const quint8 *aParametre, quint32 aTaille)
{
    if (aTaille == 1)
        TransmettreAuServeurPrincipal(aInfosEchange.IdentConnexion, CM_DEMANDER_MODE_EXCLUSIF,
                                      aParametre, aTaille);
    return true;
}

bool TOvServeurRelais::TraiterQuitterModeExclusif(const TypeSockAddrIn &,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    if (aTaille == 2)
        TransmettreAuServeurPrincipal(aInfosEchange.IdentConnexion, CM_QUITTER_MODE_EXCLUSIF,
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
