#pragma once
// Publisher of the server session's events: each event is published under the text of its
// enumeration name with one argument pointer, and reaches the subscribers of that text.
#include <QString>
#include <functional>
#include <vector>

enum TypeEvenementServeur : quint8 {
    ES_OnRefusActivation = 0,
    ES_QueryDesactivation = 1,
    ES_OnChangementActivationTcp = 2,
    ES_OnChangementsBasesUtilisateurs = 3,
    ES_OnChangementModeExclusif = 5,
    ES_OnAvantExecutionRequete = 6,
    ES_OnApresExecutionRequete = 7,
    ES_OnErreurSocketTCP = 8,
    ES_OnChangementClientsPresents = 9,
    ES_OnChangementClientsConnectes = 10,
    ES_OnChangementClientsAContacter = 11,
    ES_OnChargementBase = 12,
};

// "ES_OnChangementClientsConnectes" for ES_OnChangementClientsConnectes; empty for a value
// that names no event.
QString NomEvenementServeur(TypeEvenementServeur aEvenement);

class TPublisherServeur
{
public:
    using TypeAbonnement = std::function<void(const QString &aNomEvenement, void *aArgument)>;

    // aAbonne identifies the subscriber (for Desabonner); the same subscriber may take
    // several event names.
    void Abonner(const void *aAbonne, const QString &aNomEvenement, TypeAbonnement aAppel);
    // Removes the subscriber's subscription to that name, or to every name when it is empty.
    void Desabonner(const void *aAbonne, const QString &aNomEvenement = QString());

    // Calls, in subscription order, every subscriber of the name (compared exactly).
    void Publier(const QString &aNomEvenement, void *aArgument);
    void Notifier(TypeEvenementServeur aEvenement, void *aArgument = nullptr)
    {
        Publier(NomEvenementServeur(aEvenement), aArgument);
    }

    int NombreAbonnements() const { return int(FAbonnements.size()); }

private:
    struct TypeAbonne {
        const void *Abonne;
        QString NomEvenement;
        TypeAbonnement Appel;
        quint64 Numero;
    };
    std::vector<TypeAbonne> FAbonnements;
    quint64 FProchainNumero = 0;
};
