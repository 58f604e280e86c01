/*
 * Builds and opens the encrypted envelope around a message. Sealing draws a fresh vector, hashes
 * the plain text, fills the 40-byte header and then encrypts behind it; opening checks the header
 * sizes, decrypts, and compares the hash before any text is handed over. Inconsistent sizes raise
 * an exception, whereas a failed decryption or hash comparison returns false, which Dechiffrer
 * also turns into an exception. The vector is set in the shared cipher member for each message, so
 * one object must not process two messages at the same time.
 */
#include "transport/ChiffreurClientServeur.h"

#include "transport/CleSession.h"
#include "transport/ExceptionChiffrement.h"

#include <QtEndian>
#include <cstring>

TChiffreurClientServeur::TChiffreurClientServeur(const QString &aCle) : FChiffreur(aCle, MC_CBC) {}

TChiffreurClientServeur::TChiffreurClientServeur(const QString &aLogin, const QString &aLoginEtendu)
    : FChiffreur(TexteCleIdentification(aLogin, aLoginEtendu), MC_CBC)
{
}

// All four arguments are strings, so a swapped pair still compiles but yields a different key from
// the peer's.
TChiffreurClientServeur::TChiffreurClientServeur(const QString &aLogin, const QString &aMotDePasse,
                                                 const QString &aLoginEtendu,
                                                 const QString &aMotDePasseEtendu)
    : FChiffreur(TexteCleAuthentification(aLogin, aMotDePasse, aLoginEtendu, aMotDePasseEtendu),
                 MC_CBC)
{
}

TChiffreurClientServeur::TChiffreurClientServeur(const TypeCleAES128 &aCle)
    : FChiffreur(aCle, MC_CBC)
{
}

quint32 TChiffreurClientServeur::TailleApresDechiffrement(const void *aEnveloppe, quint64 aTaille)
{
    // Must come first: the reads below reach byte 39 of the envelope.
    if (aTaille < TailleEntete)
        throw EExceptionChiffrement();
    const auto *octets = static_cast<const quint8 *>(aEnveloppe);
    const quint32 taille = qFromLittleEndian<quint32>(octets + 32);
    const quint32 tailleClair = qFromLittleEndian<quint32>(octets + 36);
    // Computed on 64 bits: a plain size near 4 GiB must not wrap round to a small envelope.
    if (aTaille != taille || aTaille != TailleApresChiffrement(tailleClair))
        throw EExceptionChiffrement();
    return tailleClair;
}

void TChiffreurClientServeur::Chiffrer(const void *aClair, quint64 aTailleClair, void *aEnveloppe,
                                       quint64 aTaille)
{
    // The header stores E on 32 bits, so a larger envelope would be truncated there. Example: P =
    // 16 gains a whole padding block, giving E = 32 + 40 = 72.
    if (aTaille != TailleApresChiffrement(aTailleClair) || aTaille > 0xFFFFFFFFu)
        throw EExceptionChiffrement();
    auto *sortie = static_cast<quint8 *>(aEnveloppe);
    const TypeVecteurInitialisation vecteur = TChiffreurAES128::GenererVecteurInitialisation();
    const TypeCondensatMD5 condensat =
        TSingletonCryptographieMS::Instance().MD5(aClair, qsizetype(aTailleClair));
    std::memcpy(sortie, vecteur.data(), 16);
    std::memcpy(sortie + 16, condensat.data(), 16);
    qToLittleEndian(quint32(aTaille), sortie + 32);
    qToLittleEndian(quint32(aTailleClair), sortie + 36);
    FChiffreur.DefinirVecteurInitialisation(vecteur);
    FChiffreur.Chiffrer(aClair, aTailleClair, sortie + TailleEntete, aTaille - TailleEntete);
}

QByteArray TChiffreurClientServeur::Chiffrer(const QByteArray &aClair)
{
    QByteArray enveloppe(qsizetype(TailleApresChiffrement(quint64(aClair.size()))),
                         Qt::Uninitialized);
    Chiffrer(aClair.constData(), quint64(aClair.size()), enveloppe.data(),
             quint64(enveloppe.size()));
    return enveloppe;
}

bool TChiffreurClientServeur::TryDechiffrer(const void *aEnveloppe, quint64 aTaille,
                                            QByteArray &aClair)
{
    const quint32 tailleClair = TailleApresDechiffrement(aEnveloppe, aTaille);
    const auto *octets = static_cast<const quint8 *>(aEnveloppe);
    TypeVecteurInitialisation vecteur;
    std::memcpy(vecteur.data(), octets, 16);
    FChiffreur.DefinirVecteurInitialisation(vecteur);
    const quint64 tailleChiffree = aTaille - TailleEntete;
    // Decryption needs room for the padding too, so the buffer is 1 to 16 bytes longer than P
    // until the truncation below.
    QByteArray clair(qsizetype(tailleChiffree), Qt::Uninitialized);
    quint64 produit = 0;
    // The size check alone cannot pin P down: E = 56 is consistent with any P from 0 to 15. The
    // padding gives the real length, which must match the header.
    if (!FChiffreur.TryDechiffrer(octets + TailleEntete, clair.data(), tailleChiffree, produit) ||
        produit != tailleClair)
        return false;
    clair.truncate(qsizetype(produit));
    const TypeCondensatMD5 condensat = TSingletonCryptographieMS::Instance().MD5(clair);
    if (std::memcmp(condensat.data(), octets + 16, 16) != 0)
        return false;
    // Assigned only after every check, so the caller's array keeps its old content on failure.
    aClair = std::move(clair);
    return true;
}

bool TChiffreurClientServeur::TryDechiffrer(const void *aEnveloppe, quint64 aTaille, void *aClair,
                                            quint64 aTailleClair)
{
    if (aTailleClair != TailleApresDechiffrement(aEnveloppe, aTaille))
        throw EExceptionChiffrement();
    QByteArray clair;
    if (!TryDechiffrer(aEnveloppe, aTaille, clair))
        return false;
    // An empty message skips the copy, so aClair may then be null.
    if (!clair.isEmpty())
        std::memcpy(aClair, clair.constData(), size_t(clair.size()));
    return true;
}

void TChiffreurClientServeur::Dechiffrer(const void *aEnveloppe, quint64 aTaille, void *aClair,
                                         quint64 aTailleClair)
{
    if (!TryDechiffrer(aEnveloppe, aTaille, aClair, aTailleClair))
        throw EExceptionChiffrement();
}
