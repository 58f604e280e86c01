/*
 * Puts the number and table name into the message and keeps both for the accessors.
 */
#include "core/Xi.h"

EExceptionArticleInexistant::EExceptionArticleInexistant(const QString &table, quint32 numero)
    : Exception(
          QStringLiteral("L'article %1 n'existe pas dans la table %2.").arg(numero).arg(table)),
      FTable(table), FNumero(numero)
{
}
