/*
 * Decides how an installer is checked and carries out the Ed25519 check with OpenSSL. Key and
 * signature are first brought to one form, from PEM, Base64 or raw bytes, then the file is
 * verified against them. Every failure on the way, from a file that cannot be opened to an OpenSSL
 * error, ends in a result other than Valide.
 */
#include "update/VerificationInstallateur.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace majauto
{

namespace
{
constexpr int TAILLE_SIGNATURE_ED25519 = 64;
constexpr int TAILLE_CLE_ED25519 = 32;

struct LibererCle {
    void operator()(EVP_PKEY *aCle) const { EVP_PKEY_free(aCle); }
};
struct LibererBio {
    void operator()(BIO *aBio) const { BIO_free(aBio); }
};
struct LibererContexte {
    void operator()(EVP_MD_CTX *aContexte) const { EVP_MD_CTX_free(aContexte); }
};
using TCle = std::unique_ptr<EVP_PKEY, LibererCle>;

TCle LireCle(const QByteArray &aTexte)
{
    const QByteArray texte = aTexte.trimmed();
    if (texte.startsWith("-----BEGIN")) {
        // The BIO reads texte in place without copying, so texte must outlive it.
        std::unique_ptr<BIO, LibererBio> bio(BIO_new_mem_buf(texte.constData(), int(texte.size())));
        if (!bio)
            return nullptr;
        TCle cle(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        // A well-formed key of another kind, such as RSA, is refused.
        if (!cle || EVP_PKEY_get_id(cle.get()) != EVP_PKEY_ED25519)
            return nullptr;
        return cle;
    }
    const auto brute =
        QByteArray::fromBase64Encoding(texte, QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes make 44 Base64 characters; a blank or line break inside the text already fails the
    // decoding.
    if (!brute || brute.decoded.size() != TAILLE_CLE_ED25519)
        return nullptr;
    return TCle(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char *>(brute.decoded.constData()), TAILLE_CLE_ED25519));
}

QByteArray SignatureBrute(const QByteArray &aSignature)
{
    // Raw and Base64 forms cannot be confused: 64 bytes in Base64 take 88 characters, and 64
    // characters decode to at most 48 bytes.
    if (aSignature.size() == TAILLE_SIGNATURE_ED25519)
        return aSignature;
    const auto decodee = QByteArray::fromBase64Encoding(aSignature.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    return decodee ? decodee.decoded : QByteArray();
}
} // namespace

ModeVerification ChoisirVerification(const QUrl &aInstallateur, const QUrl &aService,
                                     bool aCleConfiguree)
{
    // A key decides alone: even a plain HTTP address is then accepted, and the signature carries
    // the check.
    if (aCleConfiguree)
        return ModeVerification::Signature;
    const auto https = [](const QUrl &aAdresse) {
        return aAdresse.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    };
    return https(aInstallateur) && https(aService) ? ModeVerification::Https
                                                   : ModeVerification::Impossible;
}

QUrl AdresseSignature(const QUrl &aInstallateur)
{
    return QUrl(aInstallateur.toString(QUrl::FullyEncoded) + QStringLiteral(".sig"),
                QUrl::StrictMode);
}

ResultatSignature VerifierSignature(const QString &aFichier, const QByteArray &aSignature,
                                    const QByteArray &aClePublique)
{
    const TCle cle = LireCle(aClePublique);
    if (!cle)
        return ResultatSignature::CleIllisible;
    const QByteArray signature = SignatureBrute(aSignature);
    if (signature.size() != TAILLE_SIGNATURE_ED25519)
        return ResultatSignature::Invalide;

    QFile fichier(aFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        return ResultatSignature::Invalide;
    // Ed25519 signs the message in one piece: map the file rather than copy it.
    const qint64 taille = fichier.size();
    static const uchar Vide = 0;
    // Zero bytes cannot be mapped, so an empty file gets a valid pointer with length 0 and is
    // verified as an empty message.
    const uchar *contenu = taille > 0 ? fichier.map(0, taille) : &Vide;
    if (!contenu)
        return ResultatSignature::Invalide;

    std::unique_ptr<EVP_MD_CTX, LibererContexte> contexte(EVP_MD_CTX_new());
    // The digest is null because Ed25519 hashes the message itself. Only 1 means valid: OpenSSL
    // returns 0 or a negative value on failure. The mapping lasts as long as fichier stays open,
    // so it must not be closed before this.
    const bool valide =
        contexte &&
        EVP_DigestVerifyInit(contexte.get(), nullptr, nullptr, nullptr, cle.get()) == 1 &&
        EVP_DigestVerify(contexte.get(),
                         reinterpret_cast<const unsigned char *>(signature.constData()),
                         size_t(signature.size()), contenu, size_t(taille)) == 1;
    return valide ? ResultatSignature::Valide : ResultatSignature::Invalide;
}

} // namespace majauto
