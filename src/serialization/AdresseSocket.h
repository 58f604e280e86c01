#pragma once
// A socket address inside a serialised record: its 16 wire bytes as one raw block.
#include "core/Type_SockAddrIn.h"
#include "serialization/I_Formatter.h"

void EcrireAdresse(IFormatter &aFormatter, const TypeSockAddrIn &aAdresse);
TypeSockAddrIn LireAdresse(IFormatter &aFormatter);
