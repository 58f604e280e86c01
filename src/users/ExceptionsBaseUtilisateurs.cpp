/*
 * Builds the messages of the refused users-base changes from resource texts, filled in with the
 * table and article concerned.
 */
#include "users/ExceptionsBaseUtilisateurs.h"

#include "serialization/Const_Serialisation.h"
#include "users/Const_BaseUtilisateurs.h"

EExceptionCreationImpossible::EExceptionCreationImpossible(const QString &aTable)
    : Exception(TexteFormate(ressources::CreationImpossible, {aTable}))
{
}

EExceptionModificationImpossible::EExceptionModificationImpossible(const QString &aTable,
                                                                   quint32 aNumero)
    : Exception(TexteFormate(ressources::ModificationImpossible, {aTable, aNumero}))
{
}

// The text takes the number first, then the two tables, unlike the parameters. Table and number
// are also kept apart from the message, for handlers that need them.
EExceptionReferencementArticleSurSuppression::EExceptionReferencementArticleSurSuppression(
    const QString &aTable, quint32 aNumero, const QString &aTableReferencante)
    : Exception(TexteFormate(ressources::ReferencementArticleSurSuppression,
                             {aNumero, aTable, aTableReferencante})),
      FTable(aTable), FNumero(aNumero)
{
}
