/*
 * Gives the server records two unique indexes for lookups, by address and by ident, and a
 * non-unique one for display order. The lookups search with a blank key record in which just the
 * compared field is set.
 */
#include "transport/XiServeurPresent.h"

TXiServeurPresent::TXiServeurPresent() : TXi<TypeServeurIP>(QStringLiteral("ServeursPresents"))
{
    IndexAdresse = DeclIndexUnique([](const TypeServeurIP &a, const TypeServeurIP &b, bool) {
        const auto c = a.Adresse <=> b.Adresse;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    });
    IndexIdent = DeclIndexUnique([](const TypeServeurIP &a, const TypeServeurIP &b, bool) {
        return XiComparer(a.IdentConnexion, b.IdentConnexion);
    });
    IndexAffichage =
        DeclIndexNonUnique([](const TypeServeurIP &a, const TypeServeurIP &b, bool aPartiel) {
            // Visible records sort first. Two records that differ here are never compared by text.
            if (a.Visible != b.Visible)
                return a.Visible ? -1 : 1;
            // A partial comparison stops at visibility, so it finds records of the same visibility
            // equal whatever their Fichier.
            if (aPartiel)
                return 0;
            return XiComparer(a.Fichier.Texte(), b.Fichier.Texte());
        });
}

quint32 TXiServeurPresent::ChercherParAdresse(const TypeSockAddrIn &aAdresse) const
{
    TypeServeurIP cle;
    cle.Adresse = aAdresse;
    return IndexAdresse->Chercher(cle);
}

quint32 TXiServeurPresent::ChercherParIdent(qint32 aIdentConnexion) const
{
    TypeServeurIP cle;
    cle.IdentConnexion = aIdentConnexion;
    return IndexIdent->Chercher(cle);
}
