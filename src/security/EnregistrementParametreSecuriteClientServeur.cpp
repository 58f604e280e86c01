/*
 * Declares the two orders in which the address records can be read: by category alone, and by a
 * full key that tells one record from another.
 */
#include "security/EnregistrementParametreSecuriteClientServeur.h"

using Enregistrement = TypeEnregistrementParametreSecuriteClientServeur;

TXiEnregistrementParametreSecuriteClientServeur::TXiEnregistrementParametreSecuriteClientServeur()
    : TXi<Enregistrement>(QStringLiteral("EnregistrementParametreSecuriteClientServeur"))
{
    IndexTypeAdresse =
        DeclIndexNonUnique([](const Enregistrement &a, const Enregistrement &b, bool) {
            return XiComparer(a.TypeAdresse, b.TypeAdresse);
        });
    // The ends of the range are compared as text, not as numeric addresses, and the first
    // difference decides. Interdiction comes last, so the same range and category can appear once
    // for each of its values.
    IndexCle = DeclIndexUnique([](const Enregistrement &a, const Enregistrement &b, bool) {
        if (const int c = XiComparer(a.IP1.toCaseFolded(), b.IP1.toCaseFolded()))
            return c;
        if (const int c = XiComparer(a.IP2.toCaseFolded(), b.IP2.toCaseFolded()))
            return c;
        if (const int c = XiComparer(a.TypeAdresse, b.TypeAdresse))
            return c;
        return XiComparer(a.Interdiction, b.Interdiction);
    });
}
