#pragma once
// The recent connections and saturations as the connections panel shows them, read from the
// display text of the security parameters
// ("IPPosteConnecte?<addresses>?PosteConnecteIdentifie??DateHeureSaturation?<dates>?").
#include "core/Xi.h"
#include "platform/Horloge.h"

#include <QString>

// One address record (IdentifiantMachine empty) or one machine seen at an address.
struct TypePointeurAffichageIPPosteConnecte {
    TDateTime Heure = 0;
    quint32 IP_1 = 0;
    quint32 IP_2 = 0;
    quint32 IP_3 = 0;
    quint32 IP_4 = 0;
    QString IdentifiantMachine;
    bool EnBlackListe = false;
    quint32 NombreSuspension = 0;
    QString PointBlackList; // kept, not shown
};

struct TypePointeurAffichageDateHeureSaturation {
    TDateTime DateHeureSaturation = 0;
};

// The orders the connections list offers, one per column.
enum TypeTriConnexions { TriHeure = 0, TriAdresse = 1, TriEtat = 2, TriSuspensions = 3 };

class TXiPointeurAffichageIPPosteConnecte : public TXi<TypePointeurAffichageIPPosteConnecte>
{
public:
    TXiPointeurAffichageIPPosteConnecte();
    // The index of a sort: newest first, by address, suspended first, most suspended first;
    // ties by address then identifier.
    TIndexComparaison<TypePointeurAffichageIPPosteConnecte> *IndexTri(TypeTriConnexions aTri) const;

private:
    TIndexComparaison<TypePointeurAffichageIPPosteConnecte> *FIndex[4];
};

class TXiPointeurAffichageDateHeureSaturation : public TXi<TypePointeurAffichageDateHeureSaturation>
{
public:
    TXiPointeurAffichageDateHeureSaturation();
    TIndexComparaison<TypePointeurAffichageDateHeureSaturation> *IndexDateHeure; // newest first
};

// The "IP" cell of a connections row.
struct TCelluleIPConnexion {
    QString Texte;
    bool Gras = false;
    bool Italique = false;
};

class TAffichageConnexions
{
public:
    // Empties both tables and fills them from a display text; an address record whose
    // address has exactly one machine record is dropped (the machine's line says it all).
    void Remplir(const QString &aTexte);

    const TXiPointeurAffichageIPPosteConnecte &Connexions() const { return FConnexions; }
    const TXiPointeurAffichageDateHeureSaturation &Saturations() const { return FSaturations; }

    // How the "IP" cell of a record reads under a sort.
    TCelluleIPConnexion CelluleIP(const TypePointeurAffichageIPPosteConnecte &aLigne,
                                  TypeTriConnexions aTri) const;

private:
    void LireConnexions(const QString &aValeur);
    void LireSaturations(const QString &aValeur);
    void RetirerAdressesAUneMachine();
    int NombreMachines(const TypePointeurAffichageIPPosteConnecte &aLigne) const;

    TXiPointeurAffichageIPPosteConnecte FConnexions;
    TXiPointeurAffichageDateHeureSaturation FSaturations;
};
