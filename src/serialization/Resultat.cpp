/*
 * Holds a tree of results whose state is worked out from its children at each call, not stored. A
 * plain result fails as soon as one child fails, whereas TErreur fails whatever its children are.
 * Reading replaces the whole list of children.
 */
#include "serialization/Resultat.h"

#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"

#include <QStringList>

ZEB_DEFINIR_CLASSE(TResultat, TObjetSerialisable, nullptr)
ZEB_DEFINIR_CLASSE(TErreur, TResultat, nullptr)

bool TResultat::EstErreur() const
{
    for (const IResultatPtr &resultat : FResultats)
        if (EstEchec(resultat))
            return true;
    return false;
}

QString TResultat::Message() const
{
    // Successful children are skipped and the order is kept: failures "A" and "B" around a success
    // give "A" and "B" on two lines. A failed child that is a tree contributes its own joined
    // text.
    QStringList messages;
    for (const IResultatPtr &resultat : FResultats)
        if (EstEchec(resultat))
            messages << resultat->Message();
    return messages.join(u'\n');
}

IResultatPtr TResultat::Resultat(qint32 aIndex) const
{
    // Null can mean an index out of range or a null child stored at that index.
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FResultats.size())
        return nullptr;
    return FResultats[static_cast<std::size_t>(aIndex)];
}

void TResultat::AjouterResultat(const IResultatPtr &aResultat)
{
    FResultats.push_back(aResultat);
}

void TResultat::EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    aFormatter.EcrireInteger(NombreResultats());
    for (const IResultatPtr &resultat : FResultats)
        aFormatter.EcrireInterface(resultat, aMode);
}

void TResultat::LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    qint32 nombre = 0;
    aFormatter.LireInteger(nombre);
    // A negative count is refused before the list is cleared, so the existing children survive
    // that error.
    if (nombre < 0)
        throw EReadError();
    FResultats.clear();
    for (qint32 i = 0; i < nombre; ++i) {
        IInterfacePtr lu;
        aFormatter.LireInterface(lu, aMode);
        IResultatPtr resultat = Supports<IResultat>(lu);
        // A child that is not a result has no place in the tree.
        if (lu && !resultat)
            throw EReadError();
        FResultats.push_back(std::move(resultat));
    }
}

void TErreur::EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // The children precede the message, and LireContenu relies on that order.
    TResultat::EcrireContenu(aFormatter, aMode);
    aFormatter.EcrireString(FMessage);
}

void TErreur::LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TResultat::LireContenu(aFormatter, aMode);
    aFormatter.LireString(FMessage);
}
