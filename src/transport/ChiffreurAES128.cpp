#include "transport/ChiffreurAES128.h"

#include "transport/ExceptionChiffrement.h"

#include <climits>
#include <cstring>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/proverr.h>

namespace
{

// A provider context of the thread for one mode and one direction (the key schedule of a
// decryption differs from an encryption's). It remembers the key it was last given: the key
// schedule is redone only when the key differs, and the cipher is set up only on first use.
// Found by the key bytes themselves, so a key change can never meet a stale schedule.
struct TContexteThread {
    EVP_CIPHER_CTX *Contexte;
    const EVP_CIPHER *Algorithme; // null: the context must be set up again
    TypeCleAES128 Cle;
    bool SansPadding;
};

// Two contexts per mode and direction: a relay alternates the key of an outside client and the
// key of the main server in each direction, so the server's key stays scheduled.
constexpr int NB_CONTEXTES_PAR_USAGE = 2;
struct TUsage {
    TContexteThread Contextes[NB_CONTEXTES_PAR_USAGE];
    int Dernier; // the context used last
};

// Plain data: still readable by destructors of other thread objects that run after the
// release below.
thread_local TUsage tUsages[2][2]; // [mode ECB][encryption]

template <class F> void PourChaqueContexte(F aFaire)
{
    for (auto &parMode : tUsages)
        for (auto &usage : parMode)
            for (auto &c : usage.Contextes)
                aFaire(c);
}

// The next use sets the context up again.
void Oublier(TContexteThread &aContexte)
{
    OPENSSL_cleanse(aContexte.Cle.data(), aContexte.Cle.size());
    aContexte.Algorithme = nullptr;
}

// Also wipes the key schedule now.
void Effacer(TContexteThread &aContexte)
{
    Oublier(aContexte);
    EVP_CIPHER_CTX_reset(aContexte.Contexte);
    aContexte.SansPadding = false;
}

// Frees the thread's contexts (the provider wipes their key schedules) when the thread ends.
struct TLiberationContextes {
    bool Armee = false;
    ~TLiberationContextes()
    {
        PourChaqueContexte([](TContexteThread &c) {
            Oublier(c);
            EVP_CIPHER_CTX_free(c.Contexte);
            c.Contexte = nullptr;
        });
    }
};
thread_local TLiberationContextes tLiberation;

// The context that holds this key, or else the one used least recently.
TContexteThread &ContexteThread(quint32 aMode, bool aChiffrer, const EVP_CIPHER *aAlgorithme,
                                const TypeCleAES128 &aCle)
{
    TUsage &usage = tUsages[aMode == MC_ECB ? 1 : 0][aChiffrer ? 1 : 0];
    int choix = -1;
    for (int i = 0; i < NB_CONTEXTES_PAR_USAGE && choix < 0; ++i) {
        const TContexteThread &c = usage.Contextes[i];
        if (c.Algorithme == aAlgorithme && c.Cle == aCle)
            choix = i;
    }
    if (choix < 0)
        choix = (usage.Dernier + 1) % NB_CONTEXTES_PAR_USAGE;
    usage.Dernier = choix;
    TContexteThread &c = usage.Contextes[choix];
    if (!c.Contexte) {
        tLiberation.Armee = true; // registers the release for this thread
        c.Contexte = EVP_CIPHER_CTX_new();
        if (!c.Contexte)
            throw EExceptionChiffrement::DuFournisseur();
        c.Algorithme = nullptr;
    }
    return c;
}

// The context for this key and direction, ready for a new message.
TContexteThread &Preparer(quint32 aMode, const EVP_CIPHER *aAlgorithme, const TypeCleAES128 &aCle,
                          bool aChiffrer)
{
    TContexteThread &c = ContexteThread(aMode, aChiffrer, aAlgorithme, aCle);
    // A null cipher keeps the context's set-up, a null key its key schedule. A null vector
    // brings back the vector given at set-up, the zero vector: each message's own vector is
    // applied to its first block instead (CBC chains from C0 = vector), which spares the
    // provider a parameter look-up per message and per key change.
    static constexpr TypeVecteurInitialisation zero{};
    const bool installer = c.Algorithme != aAlgorithme;
    const bool nouvelleCle = installer || c.Cle != aCle;
    if (EVP_CipherInit_ex2(c.Contexte, installer ? aAlgorithme : nullptr,
                           nouvelleCle ? aCle.data() : nullptr,
                           installer && aMode == MC_CBC ? zero.data() : nullptr, aChiffrer ? 1 : 0,
                           nullptr) != 1) {
        Oublier(c);
        throw EExceptionChiffrement::DuFournisseur();
    }
    c.Algorithme = aAlgorithme;
    if (nouvelleCle)
        c.Cle = aCle;
    if (installer)
        c.SansPadding = false; // a new provider context pads
    // Padding is done here on whole blocks, so the provider's final step is never needed. It is
    // turned off in the provider's context only: EVP_CIPHER_CTX_set_padding would also mark the
    // EVP context, which then sets the parameter again at every set-up.
    if (!c.SansPadding) {
        unsigned int padding = 0;
        const OSSL_PARAM parametres[] = {
            OSSL_PARAM_construct_uint(OSSL_CIPHER_PARAM_PADDING, &padding), OSSL_PARAM_END};
        if (EVP_CIPHER_CTX_set_params(c.Contexte, parametres) != 1) {
            Oublier(c);
            throw EExceptionChiffrement::DuFournisseur();
        }
        c.SansPadding = true;
    }
    return c;
}

// Whole blocks through the context.
void Blocs(TContexteThread &aContexte, const quint8 *aSource, quint64 aTaille, quint8 *aDestination)
{
    int produit = 0;
    if (aTaille > 0 &&
        (EVP_CipherUpdate(aContexte.Contexte, aDestination, &produit, aSource, int(aTaille)) != 1 ||
         quint64(produit) != aTaille)) {
        Oublier(aContexte);
        throw EExceptionChiffrement::DuFournisseur();
    }
}

void AppliquerVecteur(quint8 *aBloc, const TypeVecteurInitialisation &aVecteur)
{
    for (std::size_t i = 0; i < aVecteur.size(); ++i)
        aBloc[i] ^= aVecteur[i];
}

} // namespace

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
    // The key does not outlive its object: neither here nor in a context of this thread.
    PourChaqueContexte([this](TContexteThread &c) {
        if (c.Contexte && c.Algorithme && c.Cle == FCle)
            Effacer(c);
    });
    OPENSSL_cleanse(FCle.data(), FCle.size());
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

TypeVecteurInitialisation TChiffreurAES128::GenererVecteurInitialisation()
{
    TypeVecteurInitialisation v;
    TSingletonCryptographieMS::Instance().OctetsAleatoires(v.data(), v.size());
    return v;
}

void TChiffreurAES128::Encrypter(const quint8 *aSource, quint64 aTaille, quint8 *aDestination,
                                 bool aPadding)
{
    if (aTaille > quint64(INT_MAX - 32))
        throw EExceptionChiffrement();
    if (!aPadding && aTaille == 0)
        return;
    TContexteThread &ctx = Preparer(FMode, Algorithme(), FCle, true);
    const quint64 entiers = aPadding ? aTaille & ~quint64(15) : aTaille;
    // PKCS#7: the last, partial block is filled with its count of missing bytes (a whole
    // block of 16 when none is missing).
    std::array<quint8, 16> dernier;
    if (aPadding) {
        const quint64 reste = aTaille - entiers;
        std::memcpy(dernier.data(), aSource + entiers, std::size_t(reste));
        std::memset(dernier.data() + reste, int(16 - reste), std::size_t(16 - reste));
    }
    if (entiers == 0) {
        if (FMode == MC_CBC)
            AppliquerVecteur(dernier.data(), FVecteur);
        Blocs(ctx, dernier.data(), 16, aDestination);
        return;
    }
    std::array<quint8, 16> premier;
    std::memcpy(premier.data(), aSource, 16);
    if (FMode == MC_CBC)
        AppliquerVecteur(premier.data(), FVecteur);
    Blocs(ctx, premier.data(), 16, aDestination);
    Blocs(ctx, aSource + 16, entiers - 16, aDestination + 16);
    if (aPadding)
        Blocs(ctx, dernier.data(), 16, aDestination + entiers);
}

bool TChiffreurAES128::Decrypter(const quint8 *aSource, quint64 aTaille, quint8 *aDestination,
                                 bool aPadding, quint64 &aTailleClair)
{
    aTailleClair = 0;
    if (aTaille > quint64(INT_MAX - 32))
        throw EExceptionChiffrement();
    if (aTaille == 0)
        return !aPadding;
    TContexteThread &ctx = Preparer(FMode, Algorithme(), FCle, false);
    Blocs(ctx, aSource, aTaille, aDestination);
    if (FMode == MC_CBC)
        AppliquerVecteur(aDestination, FVecteur);
    if (!aPadding) {
        aTailleClair = aTaille;
        return true;
    }
    const quint8 n = aDestination[aTaille - 1];
    bool correct = n >= 1 && n <= 16;
    for (quint8 i = 1; correct && i <= n; ++i)
        correct = aDestination[aTaille - i] == n;
    if (!correct) {
        // The provider's own refusal, for callers that report its code.
        ERR_raise(ERR_LIB_PROV, PROV_R_BAD_DECRYPT);
        return false;
    }
    aTailleClair = aTaille - n;
    return true;
}

void TChiffreurAES128::Chiffrer(const void *aSource, quint64 aTaille, void *aDestination,
                                quint64 aTailleDestination)
{
    if (aTailleDestination != TailleAvecPadding(aTaille))
        throw EExceptionChiffrement();
    Encrypter(static_cast<const quint8 *>(aSource), aTaille, static_cast<quint8 *>(aDestination),
              true);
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
    const bool ok = Decrypter(static_cast<const quint8 *>(aSource), aTaille,
                              static_cast<quint8 *>(aDestination), true, aTailleClair);
    if (!ok)
        CodeErreurFournisseur(); // a refusal is an answer, not an error to keep queued
    return ok;
}

quint64 TChiffreurAES128::Dechiffrer(const void *aSource, void *aDestination, quint64 aTaille)
{
    quint64 taille = 0;
    if (aTaille == 0 || aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (!Decrypter(static_cast<const quint8 *>(aSource), aTaille,
                   static_cast<quint8 *>(aDestination), true, taille))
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
    if (aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (aTaille == 0)
        return;
    auto *octets = static_cast<quint8 *>(aDonnees);
    Encrypter(octets, aTaille, octets, false);
}

void TChiffreurAES128::DechiffrerPaddingMaison(void *aDonnees, quint64 aTaille)
{
    quint64 produit = 0;
    if (aTaille % 16 != 0)
        throw EExceptionChiffrement();
    if (aTaille == 0)
        return;
    auto *octets = static_cast<quint8 *>(aDonnees);
    Decrypter(octets, aTaille, octets, false, produit);
}
