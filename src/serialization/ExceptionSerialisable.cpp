/*
 * Carries an exception through a formatter as its message alone, and prepares any Exception for
 * that journey by cloning or wrapping it.
 */
#include "serialization/ExceptionSerialisable.h"

#include "serialization/I_Formatter.h"

ZEB_DEFINIR_CLASSE(EExceptionSerialisable, TObjetSerialisable, nullptr)

void EExceptionSerialisable::Lever() const
{
    // The thrown copy has the static type, so a subclass without its own Lever is thrown as
    // EExceptionSerialisable.
    throw *this;
}

std::shared_ptr<EExceptionSerialisable> EExceptionSerialisable::Cloner() const
{
    return std::make_shared<EExceptionSerialisable>(*this);
}

void EExceptionSerialisable::EcrireContenu(IFormatter &aFormatter,
                                           const TFormeSerialisation &) const
{
    aFormatter.EcrireString(Message());
}

void EExceptionSerialisable::LireContenu(IFormatter &aFormatter, const TFormeSerialisation &)
{
    QString message;
    aFormatter.LireString(message);
    // Assigns only the Exception base, leaving the TObjetSerialisable part untouched.
    Exception::operator=(Exception(message));
}

std::shared_ptr<EExceptionSerialisable> ExceptionTransportable(const Exception &aException)
{
    // Cloner is virtual, so a subclass can keep its own type; other exceptions keep only their
    // message.
    if (const auto *serialisable = dynamic_cast<const EExceptionSerialisable *>(&aException))
        return serialisable->Cloner();
    return std::make_shared<EExceptionSerialisable>(aException.Message());
}
