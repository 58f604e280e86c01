#pragma once
// The users-base block carried by the reply of TCommandeRecupererBaseUtilisateurs, written
// and read with a size-prefixed binary formatter:
//   each selected table file as one raw block (32-bit length, then the file's bytes), in
//   the base's file order: users, groups, [server profiles: unless kind 1], assignments;
//   then the Ident of the built-in user and the Ident of the built-in group (Cardinals).
// A table file: the table's class name (string), the article count N (Integer), N articles
// (article number as a Cardinal, then the record's fields in declaration order), the
// table-end marker 0x01020304 (Cardinal) and N again (Integer).
#include "orders/Type_BaseUtilisateurs.h"

#include <QByteArray>

QByteArray EncoderBlocBaseUtilisateurs(const TContenuBaseUtilisateurs &aContenu);
// Raises EReadError for a malformed block, an exception "décalage" when a table file does
// not end with the marker (or is not the table expected there), and "décalage entre nombre
// d'articles" when the count after the marker differs from the articles read.
TContenuBaseUtilisateurs DecoderBlocBaseUtilisateurs(quint8 aGenre, const QByteArray &aBloc);

constexpr quint32 MarqueurFinTable = 0x01020304;
