#pragma once
// AES-128 with the provider: CBC (mode 1) with PKCS#7 padding, or ECB (mode 2); and the
// "home padding" forms that work in place on whole blocks without padding.
#include "transport/CryptographieMS.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

using TypeCleAES128 = std::array<quint8, 16>;
using TypeVecteurInitialisation = std::array<quint8, 16>;

enum TypeModeChiffrement : quint32 {
    MC_CBC = 1,
    MC_ECB = 2,
};

class TChiffreurAES128
{
public:
    TChiffreurAES128(const TypeCleAES128 &aCle, quint32 aMode = MC_CBC);
    // Key = MD5 of the UTF-8 bytes of the text.
    TChiffreurAES128(const QString &aCle, quint32 aMode = MC_CBC);
    // A new random key.
    explicit TChiffreurAES128(quint32 aMode = MC_CBC);
    ~TChiffreurAES128();
    TChiffreurAES128(const TChiffreurAES128 &) = delete;
    TChiffreurAES128 &operator=(const TChiffreurAES128 &) = delete;

    const TypeCleAES128 &Cle() const { return FCle; }
    void DefinirCle(const TypeCleAES128 &aCle) { FCle = aCle; }
    quint32 Mode() const { return FMode; }
    void DefinirVecteurInitialisation(const TypeVecteurInitialisation &aVecteur)
    {
        FVecteur = aVecteur;
    }

    static TypeVecteurInitialisation GenererVecteurInitialisation();
    static quint64 TailleAvecPadding(quint64 aTaille) { return (aTaille | 15) + 1; }
    static quint64 TailleAvecPaddingMaison(quint64 aTaille)
    {
        return (aTaille + 15) & ~quint64(15);
    }

    // Encrypts n bytes as the last block of a message into m = TailleAvecPadding(n) bytes.
    void Chiffrer(const void *aSource, quint64 aTaille, void *aDestination,
                  quint64 aTailleDestination);
    QByteArray Chiffrer(const QByteArray &aClair);
    QByteArray Chiffrer(const QString &aClair) { return Chiffrer(aClair.toUtf8()); }

    // Decrypts m bytes as the last block and removes the padding; aDestination holds m bytes.
    // False when the provider refuses (bad padding, m not a whole number of blocks).
    bool TryDechiffrer(const void *aSource, void *aDestination, quint64 aTaille,
                       quint64 &aTailleClair);
    quint64 Dechiffrer(const void *aSource, void *aDestination, quint64 aTaille);
    QByteArray Dechiffrer(const QByteArray &aChiffre);

    // In place, no padding; n must be a multiple of 16.
    void ChiffrerPaddingMaison(void *aDonnees, quint64 aTaille);
    void DechiffrerPaddingMaison(void *aDonnees, quint64 aTaille);

private:
    const EVP_CIPHER *Algorithme() const;
    // aPadding: PKCS#7 (the output has TailleAvecPadding bytes); otherwise whole blocks.
    void Encrypter(const quint8 *aSource, quint64 aTaille, quint8 *aDestination, bool aPadding);
    // False when the padding is wrong.
    bool Decrypter(const quint8 *aSource, quint64 aTaille, quint8 *aDestination, bool aPadding,
                   quint64 &aTailleClair);

    // The provider contexts belong to the thread (found by mode, direction and key), not to
    // the object: an idle channel costs no context, and a message under a key a context
    // already holds costs only the cipher work.
    TypeCleAES128 FCle{};
    quint32 FMode;
    TypeVecteurInitialisation FVecteur{};
};
