/*
 * Carries an exception inside an order so that it can be thrown again where the order is executed.
 * The constructor turns it into a transportable object kept in parameter 1, and Traiter takes it
 * from there and raises it.
 */
#include "orders/OrdreDeclencherException.h"

#include "serialization/MetaInfo.h"

namespace
{
void DeclarerParametres(TDeclarationParametres &aDeclaration)
{
    // The inherited ResultatTraiter already holds index 0, so this declaration gets index 1.
    aDeclaration.Ajouter(QStringLiteral("Exception"), QStringLiteral("OBJECT"));
}
} // namespace

ZEB_DEFINIR_CLASSE(TOrdreDeclencherException, TCommandeReseau, &DeclarerParametres)

TOrdreDeclencherException::TOrdreDeclencherException(const Exception &aException)
{
    SetExceptionTransportee(ExceptionTransportable(aException));
}

std::shared_ptr<EExceptionSerialisable> TOrdreDeclencherException::ExceptionTransportee() const
{
    return std::dynamic_pointer_cast<EExceptionSerialisable>(
        ParametreDe<TParametreObject>(1).Valeur());
}

void TOrdreDeclencherException::SetExceptionTransportee(
    const std::shared_ptr<EExceptionSerialisable> &aException)
{
    ParametreDe<TParametreObject>(1).SetValeur(aException);
}

IResultatPtr TOrdreDeclencherException::Traiter()
{
    // Without a usable exception the order ends with a null result.
    if (const auto exception = ExceptionTransportee())
        exception->Lever();
    return nullptr;
}
