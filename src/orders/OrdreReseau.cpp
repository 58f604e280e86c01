/*
 * Gives orders their two serialised forms, request and reply, and the result parameter they share.
 * EcrireForme and LireForme choose the form from the mode, then the virtual request or reply
 * methods walk the parameters in index order and ask the order's class which ones belong. Writer
 * and reader apply the same tests in the same order, which is what keeps both ends aligned.
 */
#include "orders/OrdreReseau.h"

#include "orders/RecensementOrdres.h"
#include "serialization/I_Formatter.h"
#include "serialization/MetaInfo.h"

namespace
{
// Any program that handles orders links this file, so the order classes always join the
// registry's census, whichever static initialiser runs first.
[[maybe_unused]] const bool OrdresRecenses =
    (TSingletonMetaInfo::AjouterRecensement(&RecenserClassesOrdres), true);

// Declared on the root class, so the result has index 0 in each order class and derived
// declarations start at 1.
void DeclarerParametresOrdre(TDeclarationParametres &aDeclaration)
{
    aDeclaration.Ajouter(QStringLiteral("ResultatTraiter"), QStringLiteral("INTERFACE"));
}
} // namespace

ZEB_DEFINIR_CLASSE(TOrdreReseau, TSerializable, &DeclarerParametresOrdre)
ZEB_DEFINIR_CLASSE(TCommandeReseau, TOrdreReseau, nullptr)
ZEB_DEFINIR_CLASSE(TRequeteReseau, TOrdreReseau, nullptr)
ZEB_DEFINIR_CLASSE(TNotificationReseau, TCommandeReseau, nullptr)

IResultatPtr TOrdreReseau::ResultatTraiter() const
{
    return Supports<IResultat>(ParametreDe<TParametreInterface>(0).Valeur());
}

void TOrdreReseau::SetResultatTraiter(const IResultatPtr &aResultat)
{
    ParametreDe<TParametreInterface>(0).SetValeur(aResultat);
}

bool TOrdreReseau::AForme(const TFormeSerialisation &aMode) const
{
    return EstModeRequete(aMode) || EstModeReponse(aMode);
}

void TOrdreReseau::EcrireForme(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // The else branch takes every other mode as a reply, so it relies on AForme accepting just
    // these two kinds.
    if (EstModeRequete(aMode))
        EcrireRequete(aFormatter, aMode);
    else
        EcrireReponse(aFormatter, aMode);
}

void TOrdreReseau::LireForme(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    if (EstModeRequete(aMode))
        LireRequete(aFormatter, aMode);
    else
        LireReponse(aFormatter, aMode);
}

void TOrdreReseau::EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // Sent ahead of the parameters, and LireRequete must read it first as well; it replaces the
    // default the receiver's constructor had set.
    aFormatter.EcrireBoolean(FReponseAttendue);
    for (qint32 i = 0; i < NombreParametres(); ++i)
        if (EstParametreRequete(i))
            Parametre(i).Ecrire(aFormatter, aMode);
}

void TOrdreReseau::LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    aFormatter.LireBoolean(FReponseAttendue);
    for (qint32 i = 0; i < NombreParametres(); ++i)
        if (EstParametreRequete(i))
            Parametre(i).Lire(aFormatter, aMode);
}

void TOrdreReseau::EcrireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // For TOrdreInvocationService, with indices 0 to 4, this writes 0 and 4, while its request
    // writes 1, 2 and 3.
    for (qint32 i = 0; i < NombreParametres(); ++i)
        if (EstParametreReponse(i))
            Parametre(i).Ecrire(aFormatter, aMode);
}

void TOrdreReseau::LireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    // Parameters outside the reply are not touched and keep the values they had.
    for (qint32 i = 0; i < NombreParametres(); ++i)
        if (EstParametreReponse(i))
            Parametre(i).Lire(aFormatter, aMode);
}
