/*
 * Maps event values to their name texts and delivers each published name to its subscribers
 * through direct calls, one after the other. Each subscription takes a number from a counter that
 * only grows, and delivery follows those numbers rather than positions in the list, so a handler
 * can change the list while it is being served.
 */
#include "session/PublisherServeur.h"

#include <algorithm>

QString NomEvenementServeur(TypeEvenementServeur aEvenement)
{
    switch (aEvenement) {
    case ES_OnRefusActivation:
        return QStringLiteral("ES_OnRefusActivation");
    case ES_QueryDesactivation:
        return QStringLiteral("ES_QueryDesactivation");
    case ES_OnChangementActivationTcp:
        return QStringLiteral("ES_OnChangementActivationTcp");
    case ES_OnChangementsBasesUtilisateurs:
        return QStringLiteral("ES_OnChangementsBasesUtilisateurs");
    case ES_OnChangementModeExclusif:
        return QStringLiteral("ES_OnChangementModeExclusif");
    case ES_OnAvantExecutionRequete:
        return QStringLiteral("ES_OnAvantExecutionRequete");
    case ES_OnApresExecutionRequete:
        return QStringLiteral("ES_OnApresExecutionRequete");
    case ES_OnErreurSocketTCP:
        return QStringLiteral("ES_OnErreurSocketTCP");
    case ES_OnChangementClientsPresents:
        return QStringLiteral("ES_OnChangementClientsPresents");
    case ES_OnChangementClientsConnectes:
        return QStringLiteral("ES_OnChangementClientsConnectes");
    case ES_OnChangementClientsAContacter:
        return QStringLiteral("ES_OnChangementClientsAContacter");
    case ES_OnChargementBase:
        return QStringLiteral("ES_OnChargementBase");
    }
    // A value outside the enumeration, such as 4, ends here; Publier ignores the empty name, so
    // Notifier then reaches nobody.
    return QString();
}

void TPublisherServeur::Abonner(const void *aAbonne, const QString &aNomEvenement,
                                TypeAbonnement aAppel)
{
    // Duplicates are kept: a subscriber that registers twice for a name is called twice, and one
    // Desabonner removes both entries.
    FAbonnements.push_back({aAbonne, aNomEvenement, std::move(aAppel), FProchainNumero++});
}

void TPublisherServeur::Desabonner(const void *aAbonne, const QString &aNomEvenement)
{
    std::erase_if(FAbonnements, [&](const TypeAbonne &a) {
        return a.Abonne == aAbonne && (aNomEvenement.isEmpty() || a.NomEvenement == aNomEvenement);
    });
}

void TPublisherServeur::Publier(const QString &aNomEvenement, void *aArgument)
{
    if (aNomEvenement.isEmpty())
        return;
    // A subscriber may subscribe or unsubscribe from its handler: walk a snapshot of the
    // numbers and call only those still subscribed when their turn comes.
    std::vector<quint64> numeros;
    // With subscriptions 0, 1 and 2, if handler 0 removes 1 and adds 3, only 2 is still called; 3
    // waits for the next publication.
    for (const TypeAbonne &a : FAbonnements)
        if (a.NomEvenement == aNomEvenement)
            numeros.push_back(a.Numero);
    for (quint64 numero : numeros) {
        // Looked up again at each turn, because a handler that changes the vector can invalidate
        // iterators.
        auto it = std::find_if(FAbonnements.begin(), FAbonnements.end(),
                               [numero](const TypeAbonne &a) { return a.Numero == numero; });
        if (it == FAbonnements.end())
            continue;
        TypeAbonnement appel = it->Appel; // the entry may go away while it runs
        appel(aNomEvenement, aArgument);
    }
}
