#pragma once
// Failure of a cipher operation: carries the provider's error code (0 for a size mismatch).
#include "platform/Exception.h"

#include <QtGlobal>

class EExceptionChiffrement : public Exception
{
public:
    explicit EExceptionChiffrement(quint32 aCode = 0);
    // Failure of the last provider call: takes the provider's pending error code.
    static EExceptionChiffrement DuFournisseur();

    quint32 Code() const { return FCode; }

private:
    quint32 FCode;
};

// The provider's pending error code (consumed) and its text.
quint32 CodeErreurFournisseur(QString *aTexte = nullptr);
