#pragma once
// Remote invocation of a service published in the extension dictionary of the receiving
// side. Parameters: 1 "IdentifiantService" (the service's GUID as text), 2 "Operation",
// 3 "Arguments" (object) belong to the request; 0 "ResultatTraiter" and 4 "Retour"
// (object) to the reply.
#include "orders/OrdreReseau.h"

#include <QUuid>

class TOrdreInvocationService : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreInvocationService() = default;
    TOrdreInvocationService(const QUuid &aService, const QString &aOperation,
                            const TObjetSerialisablePtr &aArguments);

    QUuid IdentifiantService() const;
    QString Operation() const;
    TObjetSerialisablePtr Arguments() const;
    TObjetSerialisablePtr Retour() const;

    IResultatPtr Traiter() override;

    bool EstParametreRequete(qint32 aIndex) const override { return aIndex >= 1 && aIndex <= 3; }
    bool EstParametreReponse(qint32 aIndex) const override { return aIndex == 0 || aIndex == 4; }
};
