/*
 * Keeps shared pointers to objects under GUID keys and offers the same operations on one
 * process-wide dictionary. An object is added under one or more keys, fetched by key, and
 * withdrawn under all its keys at once when any of them is removed. The singleton's methods only
 * forward to the instance they share.
 */
#include "shell/DictionnaireExtensions.h"

#include <QList>

void TDictionnaireExtensions::AjouterExtension(const QUuid &aGuid, const IInterfacePtr &aInterface)
{
    if (FExtensions.contains(aGuid))
        throw EDoublonExtension();
    FExtensions.insert(aGuid, aInterface);
}

void TDictionnaireExtensions::AjouterExtension(std::initializer_list<QUuid> aGuids,
                                               const IInterfacePtr &aInterface)
{
    // A duplicate throws and ends the loop; the GUIDs before it stay registered.
    for (const QUuid &guid : aGuids)
        AjouterExtension(guid, aInterface);
}

IInterfacePtr TDictionnaireExtensions::GetExtension(const QUuid &aGuid) const
{
    // An unknown GUID gives a null pointer, not an error.
    return FExtensions.value(aGuid);
}

void TDictionnaireExtensions::SupprimerExtension(const QUuid &aGuid)
{
    // Holding the pointer keeps the object alive while its other keys are searched for and
    // removed.
    const IInterfacePtr interfaceRetiree = FExtensions.take(aGuid);
    if (!interfaceRetiree)
        return;
    // The keys are collected first, because removing entries inside the loop would invalidate its
    // iterator.
    QList<QUuid> autres;
    for (auto it = FExtensions.cbegin(); it != FExtensions.cend(); ++it)
        if (it.value().get() == interfaceRetiree.get())
            autres << it.key();
    for (const QUuid &guid : autres)
        FExtensions.remove(guid);
}

void TDictionnaireExtensions::ViderExtensions()
{
    FExtensions.clear();
}

TDictionnaireExtensions &TSingletonDictionnaireExtensions::Instance()
{
    static TDictionnaireExtensions dictionnaire;
    return dictionnaire;
}

void TSingletonDictionnaireExtensions::AjouterExtension(const QUuid &aGuid,
                                                        const IInterfacePtr &aInterface)
{
    Instance().AjouterExtension(aGuid, aInterface);
}

void TSingletonDictionnaireExtensions::AjouterExtension(std::initializer_list<QUuid> aGuids,
                                                        const IInterfacePtr &aInterface)
{
    Instance().AjouterExtension(aGuids, aInterface);
}

IInterfacePtr TSingletonDictionnaireExtensions::GetExtension(const QUuid &aGuid)
{
    return Instance().GetExtension(aGuid);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const QUuid &aGuid)
{
    Instance().SupprimerExtension(aGuid);
}

void TSingletonDictionnaireExtensions::ViderExtensions()
{
    Instance().ViderExtensions();
}
