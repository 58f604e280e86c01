#pragma once
// A socket address inside a serialised record: its 16 wire bytes as one raw block.
#include "serialization/I_Formatter.h"
#include "transport/Type_SockAddrIn.h"

void EcrireAdresse(IFormatter &aFormatter, const TypeSockAddrIn &aAdresse);
TypeSockAddrIn LireAdresse(IFormatter &aFormatter);
