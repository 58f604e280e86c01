#include "transport/ChiffreurAES128.h"

#include "transport/ExceptionChiffrement.h"

#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>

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

// The next use sets the context up again. Its padding state survives a new set-up.
void Oublier(TContexteThread &aContexte)
{
    OPENSSL_cleanse(aContexte.Cle.data(), aContexte.Cle.size());
    aContexte.Algorithme = nullptr;
}

// Also wipes the key schedule now; the context is back to its defaults (padding on).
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

bool TChiffreurAES128::Executer(bool aChiffrer, bool aPadding, const void *aSource, quint64 aTaille,
                                void *aDestination, quint64 &aTailleSortie)
{
    aTailleSortie = 0;
    if (aTaille > quint64(INT_MAX - 32))
        throw EExceptionChiffrement();
    const EVP_CIPHER *algorithme = Algorithme();
    TContexteThread &c = ContexteThread(FMode, aChiffrer, algorithme, FCle);
    // A null cipher keeps the context's set-up, a null key its key schedule.
    const bool installer = c.Algorithme != algorithme;
    const bool nouvelleCle = installer || c.Cle != FCle;
    if (EVP_CipherInit_ex2(
            c.Contexte, installer ? algorithme : nullptr, nouvelleCle ? FCle.data() : nullptr,
            FMode == MC_CBC ? FVecteur.data() : nullptr, aChiffrer ? 1 : 0, nullptr) != 1) {
        Oublier(c);
        throw EExceptionChiffrement::DuFournisseur();
    }
    c.Algorithme = algorithme;
    if (nouvelleCle)
        c.Cle = FCle;
    // Padding is on by default; setting it is a parameter look-up, done only when it changes.
    if (c.SansPadding == aPadding) {
        if (EVP_CIPHER_CTX_set_padding(c.Contexte, aPadding ? 1 : 0) != 1) {
            Oublier(c);
            throw EExceptionChiffrement::DuFournisseur();
        }
        c.SansPadding = !aPadding;
    }
    auto *dst = static_cast<unsigned char *>(aDestination);
    int n1 = 0;
    int n2 = 0;
    if (EVP_CipherUpdate(c.Contexte, dst, &n1, static_cast<const unsigned char *>(aSource),
                         int(aTaille)) != 1 ||
        EVP_CipherFinal_ex(c.Contexte, dst + n1, &n2) != 1) {
        // A refused message (bad padding) leaves the context as it stands: set it up again.
        Oublier(c);
        return false;
    }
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
