/*
 * Lets one side call a service that the other side publishes. The sender's constructor fills
 * parameters 1 to 3; on the receiving side Traiter finds the service by its identifier, invokes it
 * and puts the returned object in parameter 4, which goes back with the reply and is read through
 * Retour.
 */
#include "orders/OrdreInvocationService.h"

#include "orders/I_ServiceInvocable.h"
#include "serialization/Const_Serialisation.h"
#include "serialization/MetaInfo.h"
#include "serialization/Resultat.h"
#include "shell/DictionnaireExtensions.h"

namespace
{
void DeclarerParametres(TDeclarationParametres &aDeclaration)
{
    // The order of these four calls fixes indices 1 to 4, which the accessors and the header's
    // form tests use as plain numbers.
    aDeclaration.Ajouter(QStringLiteral("IdentifiantService"), QStringLiteral("STRING"));
    aDeclaration.Ajouter(QStringLiteral("Operation"), QStringLiteral("STRING"));
    aDeclaration.Ajouter(QStringLiteral("Arguments"), QStringLiteral("OBJECT"));
    aDeclaration.Ajouter(QStringLiteral("Retour"), QStringLiteral("OBJECT"));
}
} // namespace

ZEB_DEFINIR_CLASSE(TOrdreInvocationService, TRequeteReseau, &DeclarerParametres)

TOrdreInvocationService::TOrdreInvocationService(const QUuid &aService, const QString &aOperation,
                                                 const TObjetSerialisablePtr &aArguments)
{
    ParametreDe<TParametreString>(1).SetValeur(aService.toString(QUuid::WithBraces).toUpper());
    ParametreDe<TParametreString>(2).SetValeur(aOperation);
    ParametreDe<TParametreObject>(3).SetValeur(aArguments);
}

QUuid TOrdreInvocationService::IdentifiantService() const
{
    // Text that is not a valid GUID gives a null QUuid, so the lookup in Traiter is then made with
    // a null identifier.
    return QUuid::fromString(ParametreDe<TParametreString>(1).Valeur());
}

QString TOrdreInvocationService::Operation() const
{
    return ParametreDe<TParametreString>(2).Valeur();
}

TObjetSerialisablePtr TOrdreInvocationService::Arguments() const
{
    return ParametreDe<TParametreObject>(3).Valeur();
}

TObjetSerialisablePtr TOrdreInvocationService::Retour() const
{
    return ParametreDe<TParametreObject>(4).Valeur();
}

IResultatPtr TOrdreInvocationService::Traiter()
{
    const auto service =
        TSingletonDictionnaireExtensions::Obtenir<IServiceInvocable>(IdentifiantService());
    if (!service)
        return CreerErreur(TexteFormate(ressources::ServiceInvocableInconnu,
                                        {ParametreDe<TParametreString>(1).Valeur()}));
    TObjetSerialisablePtr retour;
    IResultatPtr resultat = service->Invoquer(Operation(), Arguments(), retour);
    // Stored whatever the result is; retour stays null if the service sets nothing.
    ParametreDe<TParametreObject>(4).SetValeur(retour);
    return resultat;
}
