/*
 * Sends orders to one party and keeps the proxy lists used with it. Both public sends meet in
 * Envoyer, which asks two virtual methods for the component and the destination connection; the
 * server variant overrides them to choose among several components. Its destination comes from the
 * communication events, so a component must be added before its events count.
 */
#include "orders/Interlocuteur.h"

#include "orders/I_CommuniquantReseau.h"
#include "orders/OrdreReseau.h"
#include "orders/ProxiesServices.h"
#include "platform/Exception.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/Resultat.h"

TInterlocuteur::TInterlocuteur(qint32 aIdent, ICommuniquantReseau *aComposant,
                               IInterfacePtr aContexte)
    : FIdent(aIdent), FComposant(aComposant), FContexte(std::move(aContexte))
{
}

IResultatPtr TInterlocuteur::Envoyer(bool aSynchrone, const std::shared_ptr<TOrdreReseau> &aOrdre,
                                     qint32 aOption)
{
    ICommuniquantReseau *composant = ComposantEnvoi();
    if (!composant)
        return CreerErreur(platform::Texte(ressources::ErreurReseauPerteConnexion));
    // The order takes its context and interlocutor ident from here.
    if (const auto moi = weak_from_this().lock())
        aOrdre->SetInterlocuteur(std::dynamic_pointer_cast<IInterlocuteur>(moi));
    IResultatPtr resultat;
    TypeInfosEchange destination;
    // The base class answers 0 here; the server variant gives the connection ident from its last
    // ready event.
    destination.IdentConnexion = IdentDestination();
    destination.Genre = GE_Unique;
    if (aSynchrone)
        composant->EnvoyerOrdreReseauSynchrone(TCP, destination, resultat, aOption, aOrdre);
    else
        composant->EnvoyerOrdreReseauAsynchrone(TCP, destination, resultat, aOption, aOrdre);
    return resultat;
}

IResultatPtr TInterlocuteur::EnvoyerOrdreSynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                                   qint32 aOption)
{
    return Envoyer(true, aOrdre, aOption);
}

IResultatPtr TInterlocuteur::EnvoyerOrdreAsynchrone(const std::shared_ptr<TOrdreReseau> &aOrdre,
                                                    qint32 aOption)
{
    return Envoyer(false, aOrdre, aOption);
}

std::shared_ptr<TListeProxiesServicesInvocables> TInterlocuteur::ListeProxiesParDefaut()
{
    // Created on first request, and again after AbandonnerProxies. The list receives this
    // interlocutor as a shared pointer, which lock() can give only if a shared_ptr owns the
    // object.
    if (!FListeParDefaut)
        FListeParDefaut = std::make_shared<TListeProxiesServicesInvocables>(
            std::dynamic_pointer_cast<IInterlocuteur>(weak_from_this().lock()));
    return FListeParDefaut;
}

std::shared_ptr<TListeProxiesServicesInvocables>
TInterlocuteur::ListeProxies(const QUuid &aIdentifiantReseau)
{
    // A list registered as null is treated like one never registered.
    const auto liste = FListes.value(aIdentifiantReseau);
    if (!liste)
        throw Exception(TexteFormate(ressources::ListeProxiesNonRecensee,
                                     {aIdentifiantReseau.toString(QUuid::WithBraces).toUpper()}));
    return liste;
}

void TInterlocuteur::RecenserListeProxies(
    const QUuid &aIdentifiantReseau, const std::shared_ptr<TListeProxiesServicesInvocables> &aListe)
{
    FListes.insert(aIdentifiantReseau, aListe);
}

// Lists registered under a GUID stay in place; only the default one is dropped.
void TInterlocuteur::AbandonnerProxies()
{
    FListeParDefaut.reset();
}

TInterlocuteurServeur::TInterlocuteurServeur(qint32 aIdent, IInterfacePtr aContexte)
    : TInterlocuteur(aIdent, nullptr, std::move(aContexte))
{
}

void TInterlocuteurServeur::AjouterComposant(ICommuniquantReseau *aComposant)
{
    if (aComposant && !FComposants.contains(aComposant))
        FComposants.append(aComposant);
    // The first component added becomes Composant(); later ones do not displace it.
    if (!Composant())
        SetComposant(aComposant);
}

void TInterlocuteurServeur::RetirerComposant(ICommuniquantReseau *aComposant)
{
    FComposants.removeAll(aComposant);
    // The list no longer holds aComposant at this point, so first() is one that remains.
    if (Composant() == aComposant)
        SetComposant(FComposants.isEmpty() ? nullptr : FComposants.first());
}

void TInterlocuteurServeur::EvenementCommunicationClient(ICommuniquantReseau *aComposant,
                                                         qint32 aGenre, qint32 aIdent, qint32)
{
    if (!FComposants.contains(aComposant))
        return;
    // Kind 1 with ident 7 addresses the next orders to connection 7; kind 2 puts the ident back to
    // 0; kind 0 changes nothing.
    if (aGenre == 1) {
        FIdentConnexion = aIdent;
    } else if (aGenre == 2) {
        AbandonnerProxies();
        FIdentConnexion = 0;
    }
}

// Evaluated at each send, so it may differ from Composant(). Components are tried in the order
// they were added, and nullptr makes Envoyer return the lost-connection error.
ICommuniquantReseau *TInterlocuteurServeur::ComposantEnvoi() const
{
    for (ICommuniquantReseau *composant : FComposants)
        if (composant->TcpActif())
            return composant;
    return nullptr;
}
