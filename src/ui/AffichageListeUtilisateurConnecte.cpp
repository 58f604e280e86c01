/*
 * Orders the rows for display and folds or unfolds the rows that a relay carries. Both indexes
 * share the protocol and parent comparison: the display index refines it and filters on Affiche,
 * while the carrier index stops there so that one search finds a whole group. Toggling a relay
 * writes its own row first, then sets Affiche on each row that Portees finds.
 */
#include "ui/AffichageListeUtilisateurConnecte.h"

using Ligne = TypeAffUtilisateurConnecte;

namespace
{

// Protocol descending, then the carrying connection: a relay's carried rows follow it.
int ComparerProtocoleParent(const Ligne &a, const Ligne &b)
{
    // The arguments are swapped to get descending order.
    if (const int c = XiComparer(b.Protocole, a.Protocole))
        return c;
    return XiComparer(a.IdentConnexionParent, b.IdentConnexionParent);
}

int ComparerAffichage(const Ligne &a, const Ligne &b, bool)
{
    if (const int c = ComparerProtocoleParent(a, b))
        return c;
    // With parent/ident pairs 5/5, 7/7 and 5/8 under one protocol, the order is 5/5, 5/8, 7/7,
    // which keeps 8 under its carrier.
    if (const int c = XiComparer(a.IdentConnexion, b.IdentConnexion))
        return c;
    if (const int c = XiComparer(a.GenreUtilisateur, b.GenreUtilisateur))
        return c;
    return XiComparer(a.StrIdentite, b.StrIdentite);
}

} // namespace

TAffichageListeUtilisateurConnecte::TAffichageListeUtilisateurConnecte()
    : TXi<Ligne>(QStringLiteral("AffichageListeUtilisateurConnecte"))
{
    FAffichage = DeclIndexNonUnique(&ComparerAffichage);
    FAffichage->Filtrer(&Ligne::Affiche);
    FParParent = DeclIndexNonUnique(
        [](const Ligne &a, const Ligne &b, bool) { return ComparerProtocoleParent(a, b); });
}

int TAffichageListeUtilisateurConnecte::LigneAffichee(quint32 aNumero) const
{
    return int(FAffichage->Rang(aNumero)) - 1;
}

std::vector<quint32> TAffichageListeUtilisateurConnecte::Portees(quint32 aIdentRelais) const
{
    std::vector<quint32> portees;
    // The carrier index compares the protocol before the parent, so each protocol needs its own
    // search.
    for (quint8 protocole : {quint8(TCP), quint8(UDP)}) {
        Ligne cle;
        cle.Protocole = protocole;
        cle.IdentConnexionParent = aIdentRelais;
        // The relay's own row can have itself as parent, so it is left out of the result.
        for (quint32 numero : FParParent->ListerNumerosEgaux(cle))
            if (Article(numero)->IdentConnexion != aIdentRelais)
                portees.push_back(numero);
    }
    return portees;
}

bool TAffichageListeUtilisateurConnecte::BasculerDeploiement(quint32 aNumero)
{
    const Ligne *relais = Article(aNumero);
    if (!relais || relais->GenreClient != GP_Relais || relais->Protocole == UDP)
        return false;
    // Changes are made on a copy and written with Modifier. The code below reads this copy,
    // because the pointer from Article may not survive a change of the table.
    Ligne modifie = *relais;
    modifie.Deploye = !modifie.Deploye;
    Modifier(aNumero, modifie);
    // Portees returns its own list of numbers, so modifying rows in the loop does not disturb the
    // iteration.
    for (quint32 numero : Portees(modifie.IdentConnexion)) {
        Ligne portee = *Article(numero);
        // Affiche takes the relay's new state instead of being inverted, so every carried row ends
        // up in line with the relay.
        portee.Affiche = modifie.Deploye;
        Modifier(numero, portee);
    }
    return true;
}
