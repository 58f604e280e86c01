#pragma once
// Emission and reception forms of a frame under a channel half: a clear half passes a
// format-1 frame as it is; an encrypted half wraps the whole format-1 frame in the cipher
// envelope of a new format-2 frame.
#include "transport/Type_InfosFluxDonnees.h"

#include <QByteArray>

// aTrame is a complete format-1 frame. Raises when the encryption fails.
QByteArray ChiffrerTrame(const QByteArray &aTrame, const TypeFormatFluxDonnees &aFormatEmission);
// Releases the output of ChiffrerTrame (the byte array frees itself; kept for the callers
// that want to drop an encrypted copy early).
void LibererTrameChiffree(QByteArray &aSortie, const TypeFormatFluxDonnees &aFormatEmission);

// Same, from the frame's format byte and its body.
bool DechiffrerCorpsTrame(quint8 aFormat, const quint8 *aCorps, quint64 aLongueur,
                          const TypeFormatFluxDonnees &aFormatReception, QByteArray &aClair);
