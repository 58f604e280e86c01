// The connected-clients table counts its logged-in connections in a long treatment as the
// records change, so that the server's own long-treatment state needs no scan.
#include "transport/XiClientConnecte.h"

#include <gtest/gtest.h>

namespace
{
TypeClientIP Client(qint32 aIdent, quint8 aStatut, bool aTraitementLong)
{
    TypeClientIP c;
    c.IdentConnexion = c.IdentConnexionParent = aIdent;
    c.Statut = aStatut;
    c.TraitementLongEnCours = aTraitementLong;
    return c;
}
} // namespace

TEST(LongTreatmentCount, FollowsInsertionsChangesAndRemovals)
{
    TXiClientConnecte table;
    const quint32 accorde = table.Ajouter(Client(1, AutoriseConsult, true));
    table.Ajouter(Client(2, AutoriseModif, false));
    // Not logged in: its flag does not count until its login is granted.
    const quint32 enAttente = table.Ajouter(Client(3, DemandeConsult, true));
    EXPECT_EQ(table.NombreTraitementsLongs(), 1);

    table.Modifier(enAttente, Client(3, AutoriseConsult, true));
    EXPECT_EQ(table.NombreTraitementsLongs(), 2);
    table.Modifier(accorde, Client(1, AutoriseConsult, false));
    EXPECT_EQ(table.NombreTraitementsLongs(), 1);
    // A login lost while in a long treatment stops counting.
    table.Modifier(enAttente, Client(3, NonAutorise, true));
    EXPECT_EQ(table.NombreTraitementsLongs(), 0);
    table.Modifier(enAttente, Client(3, AutoriseConsult, true));
    table.Supprimer(enAttente);
    EXPECT_EQ(table.NombreTraitementsLongs(), 0);

    table.Ajouter(Client(4, AutoriseConsult, true));
    table.Ajouter(Client(5, AutoriseConsult, true));
    EXPECT_EQ(table.NombreTraitementsLongs(), 2);
    table.Vider();
    EXPECT_EQ(table.NombreTraitementsLongs(), 0);
}
