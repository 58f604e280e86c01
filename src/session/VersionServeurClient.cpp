/*
 * Compares the program's own version with a server's, and fetches the former from the published
 * information service.
 */
#include "session/VersionServeurClient.h"

#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"

namespace
{
constexpr qsizetype NOMBRES_COMPARES = 3;
constexpr qsizetype NOMBRES_VERSION_COMPLETE = 4;
} // namespace

bool VersionServeurCompatible(const TypeVersion &aVersionPropre, const TypeVersion &aVersionServeur)
{
    if (aVersionPropre.Nombres.size() < NOMBRES_COMPARES ||
        aVersionServeur.Nombres.size() < NOMBRES_VERSION_COMPLETE)
        return false;
    for (qsizetype i = 0; i < NOMBRES_COMPARES; ++i)
        if (aVersionPropre.Nombres[i] != aVersionServeur.Nombres[i])
            return false;
    return true;
}

bool LireVersionPropre(TypeVersion &aVersion)
{
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    // On this path aVersion keeps what the caller put there.
    if (!information)
        return false;
    aVersion = information->Version();
    return true;
}
