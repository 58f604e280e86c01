#pragma once
// Commands by which the main server tells the relay which base a relayed client asked for,
// or that a client released its base. No reply.
#include "orders/OrdreReseau.h"
#include "orders/Type_GenreBaseDemandee.h"

// Request form: the order's request form, then the main-server connection ident
// (Cardinal), the base's name (string) and the kind of base (Cardinal, low byte kept).
class TCommandeModificationChargementBase : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TCommandeModificationChargementBase() = default;
    TCommandeModificationChargementBase(quint32 aIdentConnexionServeur, const QString &aNomBase,
                                        TypeGenreBaseDemandee aGenre)
        : FIdentConnexionServeur(aIdentConnexionServeur), FNomBase(aNomBase), FGenre(aGenre)
    {
    }

    quint32 IdentConnexionServeur() const { return FIdentConnexionServeur; }
    const QString &NomBase() const { return FNomBase; }
    TypeGenreBaseDemandee Genre() const { return FGenre; }

    // ChangerBaseDemandee (ident, kind, name) of the published server component
    // (IChangementBaseDemandee).
    IResultatPtr Traiter() override;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    quint32 FIdentConnexionServeur = 0;
    QString FNomBase;
    TypeGenreBaseDemandee FGenre = GBD_Nul;
};

// No field beyond the order's request form.
class TCommandeSignalerDechargementBase : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    // ChangerBaseDemandee (the connection the order came from, GBD_Nul, "") of the server
    // component.
    IResultatPtr Traiter() override;
};
