#pragma once
// The extension dictionary: which object currently provides which interface, by GUID.
// Parts never hold each other; they ask the dictionary each time and check for nil.
#include "platform/Exception.h"
#include "platform/Interface.h"

#include <QHash>
#include <QUuid>
#include <initializer_list>

// Raised when a GUID is published twice; the first registration stays.
class EDoublonExtension : public Exception
{
public:
    EDoublonExtension() : Exception(QStringLiteral("Duplicates not allowed")) {}
};

class TDictionnaireExtensions
{
public:
    void AjouterExtension(const QUuid &aGuid, const IInterfacePtr &aInterface);
    void AjouterExtension(std::initializer_list<QUuid> aGuids, const IInterfacePtr &aInterface);
    IInterfacePtr GetExtension(const QUuid &aGuid) const;
    // Also withdraws every other GUID registered with the same object.
    void SupprimerExtension(const QUuid &aGuid);
    void ViderExtensions();
    int Nombre() const { return FExtensions.size(); }

private:
    QHash<QUuid, IInterfacePtr> FExtensions;
};

// Process-wide facade over one dictionary, created on first use.
class TSingletonDictionnaireExtensions
{
public:
    TSingletonDictionnaireExtensions() = delete;

    static void AjouterExtension(const QUuid &aGuid, const IInterfacePtr &aInterface);
    static void AjouterExtension(std::initializer_list<QUuid> aGuids,
                                 const IInterfacePtr &aInterface);
    static IInterfacePtr GetExtension(const QUuid &aGuid);
    static void SupprimerExtension(const QUuid &aGuid);
    static void ViderExtensions();

    // The service published under aGuid, cast to the interface the caller needs.
    template <class I> static std::shared_ptr<I> Obtenir(const QUuid &aGuid)
    {
        return Supports<I>(GetExtension(aGuid));
    }

private:
    static TDictionnaireExtensions &Instance();
};
