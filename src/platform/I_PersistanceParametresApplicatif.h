#pragma once
// The application parameters document: one XML document "ROOT" shared by every part that
// stores settings, each keeping one child element of the root.
#include "platform/Interface.h"

#include <QDomElement>

class IPersistanceParametresApplicatif : public virtual IInterface
{
public:
    // Saves the document to its file; false when it could not be written.
    virtual bool Enregistrer() = 0;
    // Loads the file again (an unreadable file gives an empty "ROOT" document).
    virtual void Recharger() = 0;
    // The root element; a null element when there is no document.
    virtual QDomElement DocumentElement() const = 0;
};
