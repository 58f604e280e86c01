#include "transport/ChiffreurAES128.h"

#include "transport/ExceptionChiffrement.h"

#include <climits>
#include <openssl/evp.h>

TChiffreurAES128::TChiffreurAES128(const TypeCleAES128 &aCle, quint32 aMode)
    : FCle(aCle), FMode(aMode)
{
    Algorithme();
}

TChiffreurAES128::TChiffreurAES128(const QString &aCle, quint32 aMode)
    : FCle(TSingletonCryptographieMS::Instance().MD5(aCle)), FMode(aMode)
{
    Algorithme();
}

TChiffreurAES128::TChiffreurAES128(quint32 aMode) : FMode(aMode)
{
    Algorithme();
    TSingletonCryptographieMS::Instance().OctetsAleatoires(FCle.data(), FCle.size());
}

TChiffreurAES128::~TChiffreurAES128()
{
    EVP_CIPHER_CTX_free(FContexte);
}

const EVP_CIPHER *TChiffreurAES128::Algorithme() const
{
    auto &crypto = TSingletonCryptographieMS::Instance();
    switch (FMode) {
    case MC_CBC:
        return crypto.AesCbc();
    case MC_ECB:
        return crypto.AesEcb();
    default:
        throw EExceptionChiffrement();
    }
}

EVP_CIPHER_CTX *TChiffreurAES128::Contexte()
{
    if (!FContexte) {
        FContexte = EVP_CIPHER_CTX_new();
        if (!FContexte)
            throw EExceptionChiffrement::DuFournisseur();
    }
    return FContexte;
}

TypeVecteurInitialisation TChiffreurAES128::GenererVecteurInitialisation()
{
    TypeVecteurInitialisation v;
    TSingletonCryptographieMS::Instance().OctetsAleatoires(v.data(), v.size());
    return v;
}

bool TChiffreurAES128::Executer(bool aChiffrer, bool aPadding, const void *aSource, quint64 aTaille,
                                void *aDestination, quint64 &aTailleSortie)
{
    aTailleSortie = 0;
    if (aTaille > quint64(INT_MAX - 32))
        throw EExceptionChiffrement();
    EVP_CIPHER_CTX *ctx = Contexte();
    if (EVP_CipherInit_ex2(ctx, Algorithme(), FCle.data(),
                           FMode == MC_CBC ? FVecteur.data() : nullptr, aChiffrer ? 1 : 0,
                           nullptr) != 1)
        throw EExceptionChiffrement::DuFournisseur();
    // Padding is on by default; setting it is a parameter look-up, done only when needed.
    if (!aPadding || !FPaddingActif) {
        if (EVP_CIPHER_CTX_set_padding(ctx, aPadding ? 1 : 0) != 1)
            throw EExceptionChiffrement::DuFournisseur();
        FPaddingActif = aPadding;
    }
    auto *dst = static_cast<unsigned char *>(aDestination);
    int n1 = 0;
    int n2 = 0;
    if (EVP_CipherUpdate(ctx, dst, &n1, static_cast<const unsigned char *>(aSource),
                         int(aTaille)) != 1 ||
        EVP_CipherFinal_ex(ctx, dst + n1, &n2) != 1)
        return false;
    aTailleSortie = quint64(n1) + quint64(n2);
    return true;
}

void TChiffreurAES128::Chiffrer(const void *aSource, quint64 aTaille, void *aDestination,
                                quint64 aTailleDestination)
{
    if (aTailleDestination != TailleAvecPadding(aTaille))
        throw EExceptionChiffrement();
    quint64 produit = 0;
    if (!Executer(true, true, aSource, aTaille, aDestination, produit))
        throw EExceptionChiffrement::DuFournisseur();
    if (produit != aTailleDestination)
        throw EExceptionChiffrement();
}

QByteArray TChiffreurAES128::Chiffrer(const QByteArray &aClair)
{
    QByteArray chiffre(qsizetype(TailleAvecPadding(quint64(aClair.size()))), Qt::Uninitialized);
    Chiffrer(aClair.constData(), quint64(aClair.size()), chiffre.data(), quint64(chiffre.size()));
    return chiffre;
}

bool TChiffreurAES128::TryDechiffrer(const void *aSource, void *aDestination, quint64 aTaille,
                                     quint64 &aTailleClair)
{
    aTailleClair = 0;
    if (aTaille == 0 || aTaille % 16 != 0)
        return false;
    const bool ok = Executer(false, true, aSource, aTaille, aDestination, aTailleClair);
    if (!ok)
        CodeErreurFournisseur(); // a refusal is an answer, not an error to keep queued
    return ok;
}

quint64 TChiffreurAES128::Dechiffrer(const void *aSource, void *aDestination, quint64 aTaille)
{
    quint64 taille = 0;
    if (aTaille == 0 || aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (!Executer(false, true, aSource, aTaille, aDestination, taille))
        throw EExceptionChiffrement::DuFournisseur();
    return taille;
}

QByteArray TChiffreurAES128::Dechiffrer(const QByteArray &aChiffre)
{
    QByteArray clair(aChiffre.size(), Qt::Uninitialized);
    clair.truncate(
        qsizetype(Dechiffrer(aChiffre.constData(), clair.data(), quint64(aChiffre.size()))));
    return clair;
}

void TChiffreurAES128::ChiffrerPaddingMaison(void *aDonnees, quint64 aTaille)
{
    quint64 produit = 0;
    if (aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (aTaille == 0)
        return;
    if (!Executer(true, false, aDonnees, aTaille, aDonnees, produit))
        throw EExceptionChiffrement::DuFournisseur();
}

void TChiffreurAES128::DechiffrerPaddingMaison(void *aDonnees, quint64 aTaille)
{
    quint64 produit = 0;
    if (aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (aTaille == 0)
        return;
    if (!Executer(false, false, aDonnees, aTaille, aDonnees, produit))
        throw EExceptionChiffrement::DuFournisseur();
}
