/*
 * Gives the client records two unique indexes, one ordered by source address and one by connection
 * ident. Each lookup fills just the compared field of a blank key record and returns the number
 * that its index finds.
 */
#include "transport/XiClientPresent.h"

TXiClientPresent::TXiClientPresent() : TXi<TypeClientIP>(QStringLiteral("ClientsPresents"))
{
    IndexAdresse = DeclIndexUnique([](const TypeClientIP &a, const TypeClientIP &b, bool) {
        // The three-way comparison gives an ordering object, so it is mapped to the int that an
        // index comparison returns.
        const auto c = a.Adresse <=> b.Adresse;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    });
    IndexIdent = DeclIndexUnique([](const TypeClientIP &a, const TypeClientIP &b, bool) {
        return XiComparer(a.IdentConnexion, b.IdentConnexion);
    });
}

quint32 TXiClientPresent::ChercherParAdresse(const TypeSockAddrIn &aAdresse) const
{
    TypeClientIP cle;
    cle.Adresse = aAdresse;
    return IndexAdresse->Chercher(cle);
}

quint32 TXiClientPresent::ChercherParIdent(qint32 aIdentConnexion) const
{
    TypeClientIP cle;
    cle.IdentConnexion = aIdentConnexion;
    return IndexIdent->Chercher(cle);
}
