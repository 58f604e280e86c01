#pragma once
// The direct connections of a TCP server that have not logged in, kept up to date by the
// connected-clients table as its records change: how many there are in all and per address
// (asked at each accept), and which have waited longest (asked by the periodic sweep), so
// that neither costs a scan of the table.
#include "core/Xi.h"
#include "platform/Horloge.h"
#include "transport/Type_ClientIP.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class TAttentesLogin : public THookXi<TypeClientIP>
{
public:
    // A connection with its own socket whose status is not granted. It waits from the
    // creation of its record, or from the loss of its login (a cancelled login has the whole
    // delay again).
    static bool EnAttente(const TypeClientIP &aClient);

    int Nombre() const { return int(FAttentes.size()); }
    int NombreDepuis(quint32 aAdresse) const;
    // Record numbers of the connections waiting since aLimite or before, oldest first, not
    // given up yet.
    std::vector<quint32> AttentesDepuis(TDateTime aLimite) const;
    // The connection is being closed: it is no longer listed by AttentesDepuis, and counts
    // until its record goes.
    void Abandonner(quint32 aNumero);

    void ApresInsertion(quint32 aNumero, const TypeClientIP &aClient) override;
    void ApresModification(quint32 aNumero, const TypeClientIP &aAncien,
                           const TypeClientIP &aNouveau) override;
    void ApresSuppression(quint32 aNumero, const TypeClientIP &aClient) override;

private:
    struct Attente {
        TDateTime Debut = 0;
        quint32 Adresse = 0;
    };
    void Ajouter(quint32 aNumero, quint32 aAdresse);
    void Retirer(quint32 aNumero);

    std::unordered_map<quint32, Attente> FAttentes;    // by record number
    std::set<std::pair<TDateTime, quint32>> FParDebut; // those not given up
    std::unordered_map<quint32, int> FParAdresse;      // counts, by IPv4 address
};
