/*
 * Defines the sort orders of the three black-listing tables. Each constructor declares its indexes
 * from comparison functions that chain field comparisons, the first difference deciding. Where a
 * comparison uses its partial flag, it stops after the leading field, so that a search can cover
 * the records sharing that field. That field must also lead the full order, otherwise those
 * records would not be contiguous.
 */
#include "security/Type_BlackListage.h"

namespace
{
// The locale comparison promises only the sign of its result, so the size is dropped here.
int Signe(int aValeur)
{
    return aValeur < 0 ? -1 : (aValeur > 0 ? 1 : 0);
}

// Locale-aware order; texts that the locale finds equal but differ are still told apart,
// so that a unique key never merges two names.
int ComparerLocale(const QString &aA, const QString &aB)
{
    const int c = QString::localeAwareCompare(aA, aB);
    return c != 0 ? Signe(c) : XiComparer(aA, aB);
}

template <class R> int ComparerOctets(const R &aA, const R &aB)
{
    if (const int c = XiComparer(aA.IP_1, aB.IP_1))
        return c;
    if (const int c = XiComparer(aA.IP_2, aB.IP_2))
        return c;
    if (const int c = XiComparer(aA.IP_3, aB.IP_3))
        return c;
    return XiComparer(aA.IP_4, aB.IP_4);
}
} // namespace

TXiBlackListageCSEvenement::TXiBlackListageCSEvenement()
    : TXi<TypeBlackListageCSEvenement>(QStringLiteral("BlackListageCSEvenement"))
{
    IndexNom = DeclIndexUnique(
        [](const TypeBlackListageCSEvenement &a, const TypeBlackListageCSEvenement &b, bool) {
            // Both names are case-folded first, so "Connexion" and "CONNEXION" are the same key in
            // this unique index.
            return ComparerLocale(a.NomEvenement.toCaseFolded(), b.NomEvenement.toCaseFolded());
        });
}

TXiBlackListageCSIP::TXiBlackListageCSIP()
    : TXi<TypeBlackListageCSIP>(QStringLiteral("BlackListageCSIP"))
{
    IndexCle = DeclIndexUnique(
        [](const TypeBlackListageCSIP &a, const TypeBlackListageCSIP &b, bool partiel) {
            // Two addresses starting with 10 are equal in a partial search even if their second
            // octets are 0 and 9. The full order separates them, and the machine identifier then
            // separates the records of one address.
            if (partiel)
                return XiComparer(a.IP_1, b.IP_1);
            if (const int c = ComparerOctets(a, b))
                return c;
            return ComparerLocale(a.IdentifiantMachine, b.IdentifiantMachine);
        });
    IndexDate =
        DeclIndexNonUnique([](const TypeBlackListageCSIP &a, const TypeBlackListageCSIP &b, bool) {
            return XiComparer(a.DateDeDernierEvenement, b.DateDeDernierEvenement);
        });
}

TXiBlackListageCSPrivilegeIP::TXiBlackListageCSPrivilegeIP()
    : TXi<TypeBlackListageCSPrivilegeIP>(QStringLiteral("BlackListageCSPrivilegeIP"))
{
    using E = TypeBlackListageCSPrivilegeIP;
    IndexDebut = DeclIndexNonUnique([](const E &a, const E &b, bool partiel) {
        // A partial search matches a whole Privilege value, whatever the interdiction, flag or
        // address.
        if (const int c = XiComparer(a.Privilege, b.Privilege); c != 0 || partiel)
            return c;
        if (const int c = XiComparer(a.Interdiction, b.Interdiction))
            return c;
        if (const int c = XiComparer(a.Debut, b.Debut))
            return c;
        return ComparerOctets(a, b);
    });
    // Same order as the previous index with Fin in place of Debut, so the range ends of one
    // category and interdiction are adjacent and in address order.
    IndexFin = DeclIndexNonUnique([](const E &a, const E &b, bool partiel) {
        if (const int c = XiComparer(a.Privilege, b.Privilege); c != 0 || partiel)
            return c;
        if (const int c = XiComparer(a.Interdiction, b.Interdiction))
            return c;
        if (const int c = XiComparer(a.Fin, b.Fin))
            return c;
        return ComparerOctets(a, b);
    });
    IndexInterdiction = DeclIndexNonUnique(
        [](const E &a, const E &b, bool) { return XiComparer(a.Interdiction, b.Interdiction); });
    IndexApplication = DeclIndexNonUnique([](const E &a, const E &b, bool partiel) {
        if (const int c = XiComparer(a.Debut, b.Debut); c != 0 || partiel)
            return c;
        if (const int c = XiComparer(a.Fin, b.Fin))
            return c;
        return ComparerOctets(a, b);
    });
}
