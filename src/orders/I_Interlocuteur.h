#pragma once
// Interlocutors: the parties that orders are exchanged with, and the manager that maps an
// interlocutor ident to its interlocutor (published in the extension dictionary under
// guids::IGestionnaireInterlocuteurs).
#include "platform/Interface.h"
#include "serialization/I_Resultat.h"

#include <QUuid>
#include <memory>

class ICommuniquantReseau;
class TOrdreReseau;
class TListeProxiesServicesInvocables;

class IInterlocuteur : public virtual IInterface
{
public:
    virtual qint32 Ident() const = 0;
    // The component through which it talks (not owned; nullptr when none).
    virtual ICommuniquantReseau *Composant() const = 0;
    // Given to every formatter that writes or reads its orders.
    virtual IInterfacePtr Contexte() const = 0;
    // Sends the order to this party (TCP, one connection), waiting or not for the reply.
    virtual IResultatPtr EnvoyerOrdreSynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                               qint32 aOption = 0) = 0;
    virtual IResultatPtr EnvoyerOrdreAsynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                                qint32 aOption = 0) = 0;
    virtual std::shared_ptr<TListeProxiesServicesInvocables> ListeProxiesParDefaut() = 0;
    // Raises "Liste proxies non recensée %s" when no list is registered under the GUID.
    virtual std::shared_ptr<TListeProxiesServicesInvocables>
    ListeProxies(const QUuid &aIdentifiantReseau) = 0;
    virtual void
    RecenserListeProxies(const QUuid &aIdentifiantReseau,
                         const std::shared_ptr<TListeProxiesServicesInvocables> &aListe) = 0;
};
using IInterlocuteurPtr = std::shared_ptr<IInterlocuteur>;

// The interlocutor standing for the main server, reached through one of several components.
class IInterlocuteurServeur : public virtual IInterlocuteur
{
public:
    virtual void AjouterComposant(ICommuniquantReseau *aComposant) = 0;
    virtual void RetirerComposant(ICommuniquantReseau *aComposant) = 0;
    // The connection ident that its orders are addressed to.
    virtual qint32 IdentConnexion() const = 0;
    // The client session's communication event (kind 0 present servers changed, 1 a
    // connection is ready, 2 a connection went down).
    virtual void EvenementCommunicationClient(ICommuniquantReseau *aComposant, qint32 aGenre,
                                              qint32 aIdent, qint32 aSecond) = 0;
};

class IGestionnaireInterlocuteurs : public virtual IInterface
{
public:
    virtual void Ajouter(qint32 aIdent, const IInterlocuteurPtr &aInterlocuteur) = 0;
    // nullptr when no interlocutor has that ident.
    virtual IInterlocuteurPtr Interlocuteur(qint32 aIdent) const = 0;
    virtual void Supprimer(qint32 aIdent) = 0;
};
using IGestionnaireInterlocuteursPtr = std::shared_ptr<IGestionnaireInterlocuteurs>;
