#pragma once
// Records and enumerations of the session components: how an order was sent, the record of
// an order waiting for its reply, and the set of protocols that activation works on.
#include "orders/OrdreReseau.h"
#include "transport/Type_Transport.h"

#include <QString>
#include <initializer_list>

enum TypeModeEnvoiOrdre : quint8 {
    MEO_Synchrone = 0,
    MEO_Asynchrone = 1,
};

// An order sent and not yet answered. The order object is shared with the sender.
struct TInfosOrdreEnAttente {
    TypeModeEnvoiOrdre Mode = MEO_Synchrone;
    TOrdreReseauPtr Ordre;
};

// A set of TypeDefinitionProtocole values (UDP, TCP).
class TypeEnsembleProtocoles
{
public:
    constexpr TypeEnsembleProtocoles() = default;
    constexpr TypeEnsembleProtocoles(std::initializer_list<TypeDefinitionProtocole> aProtocoles)
    {
        for (TypeDefinitionProtocole p : aProtocoles)
            FBits |= quint8(1u << p);
    }
    constexpr bool Contient(TypeDefinitionProtocole aProtocole) const
    {
        return (FBits & (1u << aProtocole)) != 0;
    }
    constexpr bool Vide() const { return FBits == 0; }
    friend constexpr bool operator==(TypeEnsembleProtocoles, TypeEnsembleProtocoles) = default;

private:
    quint8 FBits = 0;
};

// The application name announced on the wire: at most this many characters.
inline constexpr int LONGUEUR_NOM_APPLICATION = 10;
