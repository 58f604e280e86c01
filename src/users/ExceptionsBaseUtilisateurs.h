#pragma once
// Refused changes of a users-base table.
#include "platform/Exception.h"

// An insertion that a table refused (a unique key already taken).
class EExceptionCreationImpossible : public Exception
{
public:
    explicit EExceptionCreationImpossible(const QString &aTable);
};

// A modification that a table refused (a unique key already taken by another article).
class EExceptionModificationImpossible : public Exception
{
public:
    EExceptionModificationImpossible(const QString &aTable, quint32 aNumero);
};

// Deleting an article that another table still refers to.
class EExceptionReferencementArticleSurSuppression : public Exception
{
public:
    EExceptionReferencementArticleSurSuppression(const QString &aTable, quint32 aNumero,
                                                 const QString &aTableReferencante);
    const QString &Table() const { return FTable; }
    quint32 Numero() const { return FNumero; }

private:
    QString FTable;
    quint32 FNumero;
};
