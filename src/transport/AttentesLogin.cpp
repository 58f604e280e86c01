/*
 * Keeps three indexes in step with the client table: waiting records by number, their start times
 * in order, and a count per address. Each table hook tests EnAttente on the record, and only a
 * connection that starts or stops waiting reaches Ajouter or Retirer. Abandonner touches the
 * ordered set alone, so the counts hold until Retirer runs.
 */
#include "transport/AttentesLogin.h"

bool TAttentesLogin::EnAttente(const TypeClientIP &aClient)
{
    return aClient.EstDirecte() && aClient.SocketClient && !StatutAccorde(aClient.Statut);
}

int TAttentesLogin::NombreDepuis(quint32 aAdresse) const
{
    const auto it = FParAdresse.find(aAdresse);
    return it == FParAdresse.end() ? 0 : it->second;
}

std::vector<quint32> TAttentesLogin::AttentesDepuis(TDateTime aLimite) const
{
    std::vector<quint32> resultat;
    for (const auto &[debut, numero] : FParDebut) {
        // Pairs sort by start, then number, so the first start past the limit ends the walk; a
        // start equal to it is still listed.
        if (debut > aLimite)
            break;
        resultat.push_back(numero);
    }
    return resultat;
}

void TAttentesLogin::Abandonner(quint32 aNumero)
{
    if (const auto it = FAttentes.find(aNumero); it != FAttentes.end())
        FParDebut.erase({it->second.Debut, aNumero});
}

void TAttentesLogin::ApresInsertion(quint32 aNumero, const TypeClientIP &aClient)
{
    if (EnAttente(aClient))
        Ajouter(aNumero, aClient.Adresse.Adresse);
}

void TAttentesLogin::ApresModification(quint32 aNumero, const TypeClientIP &aAncien,
                                       const TypeClientIP &aNouveau)
{
    // A waiting connection keeps the start and the address it was counted under (Retirer
    // takes the count back from that address).
    const bool avant = EnAttente(aAncien);
    const bool apres = EnAttente(aNouveau);
    if (avant && !apres)
        Retirer(aNumero);
    else if (!avant && apres)
        Ajouter(aNumero, aNouveau.Adresse.Adresse);
}

void TAttentesLogin::ApresSuppression(quint32 aNumero, const TypeClientIP &aClient)
{
    if (EnAttente(aClient))
        Retirer(aNumero);
}

void TAttentesLogin::Ajouter(quint32 aNumero, quint32 aAdresse)
{
    const Attente attente{platform::Maintenant(), aAdresse};
    // A number already held keeps its first start; going on would count its address twice.
    if (!FAttentes.emplace(aNumero, attente).second)
        return;
    FParDebut.insert({attente.Debut, aNumero});
    ++FParAdresse[aAdresse];
}

void TAttentesLogin::Retirer(quint32 aNumero)
{
    const auto it = FAttentes.find(aNumero);
    if (it == FAttentes.end())
        return;
    // After Abandonner this pair is already gone and the erase does nothing.
    FParDebut.erase({it->second.Debut, aNumero});
    if (const auto a = FParAdresse.find(it->second.Adresse);
        a != FParAdresse.end() && --a->second <= 0)
        FParAdresse.erase(a);
    // Erased last, because the steps above read the start and address through this iterator.
    FAttentes.erase(it);
}
