/*
 * Two orders that tell the server extension which base a connection wants. The first carries a
 * connection number, a base name and a kind in its request and hands them to ChangerBaseDemandee;
 * the second adds no request fields and resets the choice with GBD_Nul and an empty name. Both
 * look the server up when executed, do nothing if there is none, and return no result.
 */
#include "orders/CommandesChargementBase.h"

#include "orders/I_ChangementBaseDemandee.h"
#include "serialization/I_Formatter.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

ZEB_DEFINIR_CLASSE(TCommandeModificationChargementBase, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TCommandeSignalerDechargementBase, TCommandeReseau, nullptr)

namespace
{
std::shared_ptr<IChangementBaseDemandee> Serveur()
{
    return TSingletonDictionnaireExtensions::Obtenir<IChangementBaseDemandee>(guids::IServeur);
}
} // namespace

IResultatPtr TCommandeModificationChargementBase::Traiter()
{
    if (const auto serveur = Serveur())
        serveur->ChangerBaseDemandee(static_cast<qint32>(FIdentConnexionServeur), FGenre, FNomBase);
    return nullptr;
}

void TCommandeModificationChargementBase::EcrireRequete(IFormatter &aFormatter,
                                                        const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    aFormatter.EcrireCardinal(FIdentConnexionServeur);
    aFormatter.EcrireString(FNomBase);
    aFormatter.EcrireCardinal(FGenre);
}

void TCommandeModificationChargementBase::LireRequete(IFormatter &aFormatter,
                                                      const TFormeSerialisation &aMode)
{
    // The inherited part comes first, then connection, name and kind, in the order EcrireRequete
    // writes them.
    TCommandeReseau::LireRequete(aFormatter, aMode);
    aFormatter.LireCardinal(FIdentConnexionServeur);
    aFormatter.LireString(FNomBase);
    quint32 genre = 0;
    aFormatter.LireCardinal(genre);
    // The kind travels as a 32-bit Cardinal but only its low byte is kept, so 0x0102 is read as 2.
    FGenre = static_cast<TypeGenreBaseDemandee>(genre & 0xFF);
}

IResultatPtr TCommandeSignalerDechargementBase::Traiter()
{
    // The connection is the one the order is executed for, unlike the order above, which acts on
    // the number carried in its request.
    if (const auto serveur = Serveur())
        serveur->ChangerBaseDemandee(IdentConnexion(), GBD_Nul, QString());
    return nullptr;
}
