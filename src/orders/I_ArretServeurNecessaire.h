#pragma once
// Implemented by an exception that requires the server to stop when it escapes the
// execution of a received order.
#include "platform/Interface.h"

class IArretServeurNecessaire : public virtual IInterface
{
};
