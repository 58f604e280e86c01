/*
 * Gives the process one set of OpenSSL algorithms, with MD5 digests and random bytes built on top.
 * The accessors, the digests and the random draws pass through Initialiser first, so callers need
 * no set-up call, but any of them can raise. Small random draws share a reserve and a read
 * position that no lock protects, which is why the object belongs to one thread. Failures leave as
 * exceptions carrying the provider's code and text where there is one.
 */
#include "transport/CryptographieMS.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "transport/Const_Transport.h"
#include "transport/ExceptionChiffrement.h"

#include <QIODevice>
#include <cstring>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

TSingletonCryptographieMS &TSingletonCryptographieMS::Instance()
{
    // Built on the first call and destroyed at exit, so the algorithms live as long as the process
    // needs them.
    static TSingletonCryptographieMS instance;
    return instance;
}

TSingletonCryptographieMS::TSingletonCryptographieMS()
{
    // The library registers its own clean-up at exit when it initialises: doing it here, before
    // this object is complete, makes that clean-up run after this object's destructor.
    OPENSSL_init_crypto(0, nullptr);
}

TSingletonCryptographieMS::~TSingletonCryptographieMS()
{
    // The reserve may still hold bytes not handed out yet; a plain memset just before destruction
    // could be optimised away.
    OPENSSL_cleanse(FReserveAleatoire, sizeof FReserveAleatoire);
    // The free functions accept null, so this also works when Initialiser was never called or
    // never succeeded.
    EVP_CIPHER_free(FAesCbc);
    EVP_CIPHER_free(FAesEcb);
    EVP_MD_free(FMd5);
}

QString TSingletonCryptographieMS::NomFournisseur()
{
    return QStringLiteral("OpenSSL default");
}

void TSingletonCryptographieMS::Initialiser()
{
    // One pointer stands for all three: they are assigned together, after the three fetches have
    // succeeded.
    if (FAesCbc)
        return;
    EVP_CIPHER *cbc = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    EVP_CIPHER *ecb = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    EVP_MD *md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    // Whatever was fetched is released and the fields stay null, so a later call starts over
    // instead of working with a partial set.
    if (!cbc || !ecb || !md5) {
        EVP_CIPHER_free(cbc);
        EVP_CIPHER_free(ecb);
        EVP_MD_free(md5);
        CodeErreurFournisseur();
        throw Exception(FormaterTexte(platform::Texte(ressources::TR_FournisseurNonCharge),
                                      {NomFournisseur()}));
    }
    FAesCbc = cbc;
    FAesEcb = ecb;
    FMd5 = md5;
}

const EVP_CIPHER *TSingletonCryptographieMS::AesCbc()
{
    // The algorithm returned still belongs to the singleton: the caller must not free it.
    Initialiser();
    return FAesCbc;
}

const EVP_CIPHER *TSingletonCryptographieMS::AesEcb()
{
    Initialiser();
    return FAesEcb;
}

const EVP_MD *TSingletonCryptographieMS::Md5()
{
    Initialiser();
    return FMd5;
}

namespace
{

[[noreturn]] void EchecHachage()
{
    QString texte;
    // A separate statement, because the call fills texte, which the argument list then reads.
    const quint32 code = CodeErreurFournisseur(&texte);
    throw Exception(FormaterTexte(platform::Texte(ressources::TR_HachageEchec), {code, texte}));
}

// Lets unique_ptr free the context on every way out, exceptions included.
struct LibererContexteMd {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

} // namespace

TypeCondensatMD5 TSingletonCryptographieMS::MD5(const void *aDonnees, qsizetype aTaille)
{
    // Fetched before any digest step, so a missing provider is reported as such and not as a
    // hashing failure.
    const EVP_MD *md = Md5();
    // One digest context per thread, reused: a digest per frame is on the forwarding path.
    thread_local std::unique_ptr<EVP_MD_CTX, LibererContexteMd> ctx(EVP_MD_CTX_new());
    TypeCondensatMD5 condensat;
    unsigned int taille = 0;
    // The init restarts the reused context, dropping whatever an earlier failed digest left in it.
    // With a size of 0 the update is skipped, so aDonnees may then be null.
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1 ||
        (aTaille > 0 && EVP_DigestUpdate(ctx.get(), aDonnees, size_t(aTaille)) != 1) ||
        EVP_DigestFinal_ex(ctx.get(), condensat.data(), &taille) != 1)
        EchecHachage();
    if (taille != condensat.size())
        throw Exception(platform::Texte(ressources::TR_HachageTailleInattendue));
    return condensat;
}

TypeCondensatMD5 TSingletonCryptographieMS::MD5(QIODevice &aFlux)
{
    const EVP_MD *md = Md5();
    // A context of its own, unlike the overload above: reading the stream may run code that itself
    // computes an MD5, which would reset a shared one.
    std::unique_ptr<EVP_MD_CTX, LibererContexteMd> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1)
        EchecHachage();
    const qint64 position = aFlux.pos();
    aFlux.seek(0);
    QByteArray bloc(16384, Qt::Uninitialized);
    // The failure is only noted here, so that the stream gets its position back before the
    // exception leaves.
    bool echec = false;
    for (;;) {
        const qint64 lus = aFlux.read(bloc.data(), bloc.size());
        if (lus <= 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), bloc.constData(), size_t(lus)) != 1) {
            echec = true;
            break;
        }
    }
    aFlux.seek(position);
    TypeCondensatMD5 condensat;
    unsigned int taille = 0;
    if (echec || EVP_DigestFinal_ex(ctx.get(), condensat.data(), &taille) != 1)
        EchecHachage();
    if (taille != condensat.size())
        throw Exception(platform::Texte(ressources::TR_HachageTailleInattendue));
    return condensat;
}

void TSingletonCryptographieMS::OctetsAleatoires(void *aDestination, qsizetype aTaille)
{
    Initialiser();
    if (aTaille <= 0)
        return;
    auto *dst = static_cast<unsigned char *>(aDestination);
    // Draws above a quarter of the reserve, 256 bytes, go straight to the generator: they would
    // empty the reserve too quickly to gain from it.
    if (aTaille > qsizetype(sizeof FReserveAleatoire) / 4) {
        if (RAND_bytes(dst, int(aTaille)) != 1)
            throw EExceptionChiffrement::DuFournisseur();
        return;
    }
    // Small draws (a vector per frame) come from a reserve filled by the generator in one
    // call: each call of the generator costs a system call to check for a fork.
    while (aTaille > 0) {
        // A position equal to the size means empty, as at the start. It returns to 0 only after a
        // successful fill, so a failed one cannot lead to old bytes being served.
        if (FPositionReserve == qsizetype(sizeof FReserveAleatoire)) {
            if (RAND_bytes(FReserveAleatoire, int(sizeof FReserveAleatoire)) != 1)
                throw EExceptionChiffrement::DuFournisseur();
            FPositionReserve = 0;
        }
        // A draw may straddle two fills: 40 bytes from position 1000 take the last 24, then 16
        // from the new fill, leaving the position at 16.
        const qsizetype n = qMin(aTaille, qsizetype(sizeof FReserveAleatoire) - FPositionReserve);
        std::memcpy(dst, FReserveAleatoire + FPositionReserve, size_t(n));
        // Bytes handed out are not kept.
        OPENSSL_cleanse(FReserveAleatoire + FPositionReserve, size_t(n));
        FPositionReserve += n;
        dst += n;
        aTaille -= n;
    }
}

QByteArray TSingletonCryptographieMS::OctetsAleatoires(qsizetype aTaille)
{
    QByteArray octets(aTaille, Qt::Uninitialized);
    OctetsAleatoires(octets.data(), aTaille);
    return octets;
}
