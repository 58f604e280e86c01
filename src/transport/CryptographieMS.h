#pragma once
// The process-wide cryptographic provider: AES-128 (CBC, ECB), MD5 and random bytes, on
// OpenSSL 3. Acquired on first use; when it cannot be acquired, the operation raises and the
// next one tries again. Main thread only.
#include <QByteArray>
#include <QString>
#include <array>

class QIODevice;
typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_md_st EVP_MD;

using TypeCondensatMD5 = std::array<quint8, 16>;

class TSingletonCryptographieMS
{
public:
    static TSingletonCryptographieMS &Instance();

    // Fetches the algorithms; raises "Le fournisseur cryptographique ..." when it cannot.
    void Initialiser();

    const EVP_CIPHER *AesCbc();
    const EVP_CIPHER *AesEcb();

    TypeCondensatMD5 MD5(const void *aDonnees, qsizetype aTaille);
    TypeCondensatMD5 MD5(const QByteArray &aDonnees)
    {
        return MD5(aDonnees.constData(), aDonnees.size());
    }
    // MD5 of the UTF-8 bytes of the text.
    TypeCondensatMD5 MD5(const QString &aTexte) { return MD5(aTexte.toUtf8()); }
    // MD5 of the whole stream, read from its start; its position is restored.
    TypeCondensatMD5 MD5(QIODevice &aFlux);

    // Random bytes from the provider's cryptographic generator (main thread only).
    void OctetsAleatoires(void *aDestination, qsizetype aTaille);
    QByteArray OctetsAleatoires(qsizetype aTaille);

    // Name of the provider, as the load-failure message gives it.
    static QString NomFournisseur();

    TSingletonCryptographieMS(const TSingletonCryptographieMS &) = delete;
    TSingletonCryptographieMS &operator=(const TSingletonCryptographieMS &) = delete;

private:
    TSingletonCryptographieMS();
    ~TSingletonCryptographieMS();
    const EVP_MD *Md5();

    EVP_CIPHER *FAesCbc = nullptr;
    EVP_CIPHER *FAesEcb = nullptr;
    EVP_MD *FMd5 = nullptr;
    unsigned char FReserveAleatoire[1024];
    qsizetype FPositionReserve = sizeof FReserveAleatoire; // empty
};
