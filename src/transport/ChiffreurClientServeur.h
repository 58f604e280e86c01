#pragma once
// The cipher envelope of frames and of the secret parts of the login conversation:
//   0  16 bytes  initialisation vector (random)
//   16 16 bytes  MD5 of the plain text
//   32  4 bytes  E, total size of the envelope
//   36  4 bytes  P, size of the plain text
//   40  E-40     AES-128-CBC of the plain text, PKCS#7 padding
#include "transport/ChiffreurAES128.h"

#include <QByteArray>
#include <QString>

class TChiffreurClientServeur
{
public:
    static constexpr quint32 TailleEntete = 40;

    // Key from a key text (MD5 of its UTF-8 bytes).
    explicit TChiffreurClientServeur(const QString &aCle);
    // Key of the identification request.
    TChiffreurClientServeur(const QString &aLogin, const QString &aLoginEtendu);
    // Key of the authentication request and answer.
    TChiffreurClientServeur(const QString &aLogin, const QString &aMotDePasse,
                            const QString &aLoginEtendu, const QString &aMotDePasseEtendu);
    // Key already derived from its text.
    explicit TChiffreurClientServeur(const TypeCleAES128 &aCle);

    void DefinirCle(const TypeCleAES128 &aCle) { FChiffreur.DefinirCle(aCle); }
    const TypeCleAES128 &Cle() const { return FChiffreur.Cle(); }

    static quint64 TailleApresChiffrement(quint64 aTaille)
    {
        return TChiffreurAES128::TailleAvecPadding(aTaille) + TailleEntete;
    }
    // P of a consistent envelope of E bytes; raises EExceptionChiffrement (no code) otherwise.
    static quint32 TailleApresDechiffrement(const void *aEnveloppe, quint64 aTaille);

    // Requires E = TailleApresChiffrement(P).
    void Chiffrer(const void *aClair, quint64 aTailleClair, void *aEnveloppe, quint64 aTaille);
    QByteArray Chiffrer(const QByteArray &aClair);

    // Requires P = TailleApresDechiffrement(envelope, E) (raises otherwise). True only when the
    // decrypted text has P bytes and its MD5 is the header's; only then is it copied out.
    bool TryDechiffrer(const void *aEnveloppe, quint64 aTaille, void *aClair, quint64 aTailleClair);
    void Dechiffrer(const void *aEnveloppe, quint64 aTaille, void *aClair, quint64 aTailleClair);
    // Same check; the plain text is decrypted straight into aClair (resized to P).
    bool TryDechiffrer(const void *aEnveloppe, quint64 aTaille, QByteArray &aClair);

private:
    TChiffreurAES128 FChiffreur;
};
