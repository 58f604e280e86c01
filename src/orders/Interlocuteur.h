#pragma once
// TInterlocuteur: one party that orders are exchanged with, talking through one component.
// TInterlocuteurServeur: the main server, reachable through several components; it sends
// through the first one whose TCP side is active, to the connection ident that the client
// session's communication events gave it. Create both with std::make_shared.
#include "orders/I_Interlocuteur.h"

#include <QHash>
#include <QList>

class TInterlocuteur : public virtual IInterlocuteur,
                       public std::enable_shared_from_this<TInterlocuteur>
{
public:
    explicit TInterlocuteur(qint32 aIdent, ICommuniquantReseau *aComposant = nullptr,
                            IInterfacePtr aContexte = nullptr);

    qint32 Ident() const override { return FIdent; }
    ICommuniquantReseau *Composant() const override { return FComposant; }
    void SetComposant(ICommuniquantReseau *aComposant) { FComposant = aComposant; }
    IInterfacePtr Contexte() const override { return FContexte; }
    void SetContexte(const IInterfacePtr &aContexte) { FContexte = aContexte; }

    IResultatPtr EnvoyerOrdreSynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                       qint32 aOption = 0) override;
    IResultatPtr EnvoyerOrdreAsynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                        qint32 aOption = 0) override;

    std::shared_ptr<TListeProxiesServicesInvocables> ListeProxiesParDefaut() override;
    std::shared_ptr<TListeProxiesServicesInvocables>
    ListeProxies(const QUuid &aIdentifiantReseau) override;
    void
    RecenserListeProxies(const QUuid &aIdentifiantReseau,
                         const std::shared_ptr<TListeProxiesServicesInvocables> &aListe) override;

protected:
    // The component that carries the next send, and the connection it is addressed to.
    virtual ICommuniquantReseau *ComposantEnvoi() const { return FComposant; }
    virtual qint32 IdentDestination() const { return 0; }
    void AbandonnerProxies();

private:
    IResultatPtr Envoyer(bool aSynchrone, const std::shared_ptr<TOrdreReseau> &aOrdre,
                         qint32 aOption);

    qint32 FIdent;
    ICommuniquantReseau *FComposant;
    IInterfacePtr FContexte;
    std::shared_ptr<TListeProxiesServicesInvocables> FListeParDefaut;
    QHash<QUuid, std::shared_ptr<TListeProxiesServicesInvocables>> FListes;
};

class TInterlocuteurServeur : public TInterlocuteur, public virtual IInterlocuteurServeur
{
public:
    explicit TInterlocuteurServeur(qint32 aIdent, IInterfacePtr aContexte = nullptr);

    void AjouterComposant(ICommuniquantReseau *aComposant) override;
    void RetirerComposant(ICommuniquantReseau *aComposant) override;
    qint32 IdentConnexion() const override { return FIdentConnexion; }
    void EvenementCommunicationClient(ICommuniquantReseau *aComposant, qint32 aGenre, qint32 aIdent,
                                      qint32 aSecond) override;

protected:
    ICommuniquantReseau *ComposantEnvoi() const override;
    qint32 IdentDestination() const override { return FIdentConnexion; }

private:
    QList<ICommuniquantReseau *> FComposants;
    qint32 FIdentConnexion = 0;
};
