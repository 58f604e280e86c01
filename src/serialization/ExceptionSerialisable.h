#pragma once
// An exception that can cross a connection: its content is its message (string). It is
// written like any object; Lever throws it again as its own class.
#include "platform/Exception.h"
#include "serialization/ObjetSerialisable.h"

class EExceptionSerialisable : public Exception, public TObjetSerialisable
{
    ZEB_CLASSE_SERIALISABLE()

public:
    EExceptionSerialisable() : Exception(QString()) {}
    explicit EExceptionSerialisable(const QString &aMessage) : Exception(aMessage) {}

    // Throws a copy of this exception; subclasses override it to keep their class.
    [[noreturn]] virtual void Lever() const;
    // A copy to carry in an order.
    virtual std::shared_ptr<EExceptionSerialisable> Cloner() const;

protected:
    void EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;
};

// The exception to carry for any exception of the general class: a copy of it when it is
// serialisable, otherwise a serialisable exception with the same message.
std::shared_ptr<EExceptionSerialisable> ExceptionTransportable(const Exception &aException);
