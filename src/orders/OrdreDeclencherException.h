#pragma once
// The order that carries an exception back to the party whose order failed. Its parameter
// 1, "Exception", holds the serialisable exception and belongs to both forms; executing
// the order raises that exception again.
#include "orders/OrdreReseau.h"
#include "serialization/ExceptionSerialisable.h"

class TOrdreDeclencherException : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreDeclencherException() = default;
    explicit TOrdreDeclencherException(const Exception &aException);

    // The exception carried (nullptr when none or not an exception).
    std::shared_ptr<EExceptionSerialisable> ExceptionTransportee() const;
    void SetExceptionTransportee(const std::shared_ptr<EExceptionSerialisable> &aException);

    // Raises the exception carried.
    IResultatPtr Traiter() override;

    bool EstParametreReponse(qint32 aIndex) const override { return aIndex == 0 || aIndex == 1; }
};
