/*
 * Runs an order on the spot or hands it to its interlocutor. Both paths first narrow the received
 * object to an order, and anything else becomes a failed result, not an exception.
 */
#include "orders/Comportements.h"

#include "orders/OrdreReseau.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/Resultat.h"

namespace
{
// A null object is reported under the name "nil".
IResultatPtr PasUnOrdre(const TObjetSerialisablePtr &aObjet)
{
    return CreerErreur(TexteFormate(ressources::ObjetPasOrdreReseau,
                                    {aObjet ? aObjet->NomClasse() : QStringLiteral("nil")}));
}
} // namespace

IResultatPtr TComportementLocal::Executer(const TObjetSerialisablePtr &aObjet)
{
    const auto ordre = std::dynamic_pointer_cast<TOrdreReseau>(aObjet);
    if (!ordre)
        return PasUnOrdre(aObjet);
    IResultatPtr resultat = ordre->Traiter();
    ordre->SetResultatTraiter(resultat);
    return resultat;
}

IResultatPtr TComportementSynchrone::Executer(const TObjetSerialisablePtr &aObjet)
{
    const auto ordre = std::dynamic_pointer_cast<TOrdreReseau>(aObjet);
    if (!ordre)
        return PasUnOrdre(aObjet);
    // Without an interlocutor there is nothing to send through.
    if (!ordre->Interlocuteur())
        return CreerErreur(TexteFormate(ressources::OrdreSansInterlocuteur, {ordre->NomClasse()}));
    return ordre->Interlocuteur()->EnvoyerOrdreSynchrone(ordre);
}
