/*
 * Builds an object's parameters from the declaration registered for its class, then serves, writes
 * and reads them in that order. Access goes through Liste, which creates them at the first call,
 * even from a const method.
 */
#include "serialization/Serializable.h"

#include "serialization/MetaInfo.h"

#include <stdexcept>

ZEB_DEFINIR_CLASSE(TSerializable, TObjetSerialisable, nullptr)

const std::vector<std::unique_ptr<TCustomParametre>> &TSerializable::Liste() const
{
    // The flag is needed because an empty list may also belong to a class that declares no
    // parameters.
    if (!FParametresCrees) {
        FParametresCrees = true;
        for (const TDeclarationParametre &declaration :
             TSingletonMetaInfo::MetaInfo(Classe()).Parametres()) {
            std::unique_ptr<TCustomParametre> parametre = declaration.Type->CreerParametre();
            parametre->SetNom(declaration.Nom);
            FParametres.push_back(std::move(parametre));
        }
    }
    return FParametres;
}

qint32 TSerializable::NombreParametres() const
{
    return static_cast<qint32>(Liste().size());
}

TCustomParametre &TSerializable::Parametre(qint32 aIndex) const
{
    const auto &liste = Liste();
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= liste.size())
        throw std::out_of_range("TSerializable::Parametre: index out of range");
    return *liste[static_cast<std::size_t>(aIndex)];
}

TCustomParametre *TSerializable::ParametreParNom(const QString &aNom) const
{
    // Case is ignored, so "Nom" and "NOM" find the same parameter.
    for (const auto &parametre : Liste())
        if (parametre->Nom().compare(aNom, Qt::CaseInsensitive) == 0)
            return parametre.get();
    return nullptr;
}

void TSerializable::EcrireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    // No count is written, so both sides need the same declaration.
    for (const auto &parametre : Liste())
        parametre->Ecrire(aFormatter, aMode);
}

void TSerializable::LireContenu(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    // Existing parameters are refilled in place, so references obtained earlier stay valid.
    for (const auto &parametre : Liste())
        parametre->Lire(aFormatter, aMode);
}
