// The cipher contexts are shared by every channel of a thread and keep the last key they were
// given: interleaved keys, a key change, a refused message and a destroyed object must never
// leave a frame under a stale key. Results are checked against a fresh provider context.
#include "transport/ChiffrementTrame.h"
#include "transport/ChiffreurAES128.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/CryptographieMS.h"
#include "transport/ExceptionChiffrement.h"
#include "transport/Type_Trame.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <thread>

namespace
{

QByteArray Hex(const char *aHex)
{
    return QByteArray::fromHex(aHex);
}

// Fills a fixed-size array from the first a.size() bytes. The length is not checked, so the source
// must be at least that long.
template <class A> A Tableau(const QByteArray &aOctets)
{
    A a{};
    std::copy_n(aOctets.constData(), a.size(), reinterpret_cast<char *>(a.data()));
    return a;
}

// AES-128 in a context of its own: the expected bytes.
QByteArray Reference(bool aChiffrer, bool aEcb, bool aPadding, const QByteArray &aCle,
                     const QByteArray &aVecteur, const QByteArray &aEntree)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // Sixteen bytes more than the input leave room for the padding block that encryption may add;
    // the real length is known only after the final step.
    QByteArray sortie(aEntree.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    // The steps are chained with && so that the first failure stops the rest, while the context is
    // still freed below on both paths. The direction is chosen by the last argument of the
    // initialisation, and ECB receives no vector because it does not use one.
    const bool ok =
        EVP_CipherInit_ex(ctx, aEcb ? EVP_aes_128_ecb() : EVP_aes_128_cbc(), nullptr,
                          reinterpret_cast<const unsigned char *>(aCle.constData()),
                          aEcb ? nullptr
                               : reinterpret_cast<const unsigned char *>(aVecteur.constData()),
                          aChiffrer ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, aPadding ? 1 : 0) == 1 &&
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(sortie.data()), &n1,
                         reinterpret_cast<const unsigned char *>(aEntree.constData()),
                         int(aEntree.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(sortie.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // A refusal becomes a text that is compared like any result. The tests rely on no expected
    // plain text being equal to it.
    if (!ok)
        return QByteArray("refused");
    sortie.truncate(n1 + n2);
    return sortie;
}

QByteArray Md5(const QByteArray &aOctets)
{
    return QCryptographicHash::hash(aOctets, QCryptographicHash::Md5);
}

// NIST SP 800-38A F.2.1 (CBC-AES128) and a second key.
const QByteArray kCle1 = Hex("2b7e151628aed2a6abf7158809cf4f3c");
// These are the same bytes as kVecteur below, so a test that must tell key from vector needs
// another vector.
const QByteArray kCle2 = Hex("000102030405060708090a0b0c0d0e0f");
const QByteArray kCle3 = Hex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
const QByteArray kVecteur = Hex("000102030405060708090a0b0c0d0e0f");
const QByteArray kClair = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const QByteArray kChiffreNist =
    Hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");

// One step on one of the objects: encryption or decryption, with or without padding.
struct Etape {
    int Objet; // 0, 1, 2: CBC under key 1, 2, 3 (more keys than a thread keeps); 3: ECB, key 2
    bool Chiffrer;
    // Also selects the methods called: with padding, Chiffrer and Dechiffrer, which return a new
    // array; without, the two PaddingMaison methods, which work in place on whole blocks.
    bool Padding;
};

TEST(ThreadCipherContexts, InterleavedKeysModesAndDirectionsGiveTheReferenceBytes)
{
    TChiffreurAES128 cbc1(Tableau<TypeCleAES128>(kCle1));
    TChiffreurAES128 cbc2(Tableau<TypeCleAES128>(kCle2));
    TChiffreurAES128 cbc3(Tableau<TypeCleAES128>(kCle3));
    TChiffreurAES128 ecb2(Tableau<TypeCleAES128>(kCle2), MC_ECB);
    // Indexed by Etape::Objet, in step with the key list that follows. The ECB object has the same
    // key as the second CBC one, so a context found by its key alone, without the mode, would give
    // wrong bytes.
    TChiffreurAES128 *objets[] = {&cbc1, &cbc2, &cbc3, &ecb2};
    const QByteArray cles[] = {kCle1, kCle2, kCle3, kCle2};
    // The vector is set once and the steps never set it again. Every message must therefore start
    // from it, not from the last block of the previous message.
    for (auto *o : objets)
        o->DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
    // The order matters. The first three steps use three different keys and the fourth returns to
    // the first key, which may have been displaced by then. Later steps change direction, mode and
    // padding between neighbours, for instance ECB then CBC without padding at steps 9 and 10.
    const Etape etapes[] = {
        {0, true, true},   {1, true, true},   {2, true, true},   {0, true, true},
        {1, true, true},   {0, false, true},  {2, false, true},  {1, false, true},
        {0, false, true},  {3, true, false},  {0, true, false},  {3, false, true},
        {1, true, false},  {2, true, true},   {0, true, true},   {3, true, true},
        {1, false, false}, {0, false, false}, {2, false, false}, {1, true, true},
        {3, false, false}, {0, true, true},
    };
    for (std::size_t i = 0; i < std::size(etapes); ++i) {
        const Etape &e = etapes[i];
        TChiffreurAES128 &o = *objets[e.Objet];
        const bool ecb = e.Objet == 3;
        // Decryption reads what the reference encrypted under the same key and padding.
        const QByteArray entree =
            e.Chiffrer ? kClair : Reference(true, ecb, e.Padding, cles[e.Objet], kVecteur, kClair);
        // For a decryption the reference reads back its own ciphertext, so the expected result is
        // the plain text again; for an encryption it is the ciphertext of that text.
        const QByteArray attendu =
            Reference(e.Chiffrer, ecb, e.Padding, cles[e.Objet], kVecteur, entree);
        QByteArray sortie;
        if (e.Padding) {
            sortie = e.Chiffrer ? o.Chiffrer(entree) : o.Dechiffrer(entree);
        } else {
            // The in-place call detaches this copy, so the input it was taken from does not
            // change.
            sortie = entree;
            if (e.Chiffrer)
                o.ChiffrerPaddingMaison(sortie.data(), quint64(sortie.size()));
            else
                o.DechiffrerPaddingMaison(sortie.data(), quint64(sortie.size()));
        }
        EXPECT_EQ(sortie.toHex(), attendu.toHex()) << "step " << i;
    }
    // The published vector itself, after all of that.
    cbc1.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
    // The other checks compare with a reference computed by the same library; this one compares
    // with fixed published bytes.
    QByteArray bloc = kClair;
    cbc1.ChiffrerPaddingMaison(bloc.data(), quint64(bloc.size()));
    EXPECT_EQ(bloc.toHex(), kChiffreNist.toHex());
}

TEST(ThreadCipherContexts, KeyChangeTakesEffectForTheVeryNextMessage)
{
    TChiffreurAES128 chiffreur(Tableau<TypeCleAES128>(kCle1));
    chiffreur.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
    QByteArray avant = kClair;
    chiffreur.ChiffrerPaddingMaison(avant.data(), quint64(avant.size()));
    EXPECT_EQ(avant.toHex(), kChiffreNist.toHex());

    // The vector is not given again after the key change. The expected bytes use the same one, so
    // DefinirCle must replace the key and leave the vector alone.
    chiffreur.DefinirCle(Tableau<TypeCleAES128>(kCle2));
    QByteArray apres = kClair;
    chiffreur.ChiffrerPaddingMaison(apres.data(), quint64(apres.size()));
    EXPECT_EQ(apres.toHex(), Reference(true, false, false, kCle2, kVecteur, kClair).toHex());
    // A message of the old key is not read back under the new one.
    QByteArray relu = avant;
    // Without padding there is nothing in the message to refuse, so a wrong key yields wrong bytes
    // and no error. That is why the check is an inequality.
    chiffreur.DechiffrerPaddingMaison(relu.data(), quint64(relu.size()));
    EXPECT_NE(relu, kClair);

    // Going back to the first key must work as well: an entry remembered for that key has to match
    // it again in full.
    chiffreur.DefinirCle(Tableau<TypeCleAES128>(kCle1));
    relu = avant;
    chiffreur.DechiffrerPaddingMaison(relu.data(), quint64(relu.size()));
    EXPECT_EQ(relu.toHex(), kClair.toHex());
}

TEST(ThreadCipherContexts, RefusedMessageOrDestroyedObjectLeavesTheOthersRight)
{
    TChiffreurAES128 chiffreur(Tableau<TypeCleAES128>(kCle1));
    chiffreur.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
    // Computed once: key, vector and text are the same for both objects below, so they must
    // produce the same bytes.
    const QByteArray attendu = Reference(true, false, true, kCle1, kVecteur, kClair);
    {
        // Same key in another object, used then destroyed: its key is wiped from the context.
        TChiffreurAES128 autre(Tableau<TypeCleAES128>(kCle1));
        autre.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
        EXPECT_EQ(autre.Chiffrer(kClair).toHex(), attendu.toHex());
        EXPECT_EQ(autre.Dechiffrer(attendu).toHex(), kClair.toHex());
    }
    // This object was created before the other one and has not encrypted anything yet. It must
    // load its key again and not assume that the context still holds it because the keys are
    // equal.
    EXPECT_EQ(chiffreur.Chiffrer(kClair).toHex(), attendu.toHex());
    // A refused decryption (the padding is wrong under another key), then good ones.
    TChiffreurAES128 mauvais(Tableau<TypeCleAES128>(kCle2));
    QByteArray sortie(attendu.size(), '\0');
    quint64 taille = 0;
    bool refuse = false;
    for (quint8 v = 0; v < 8 && !refuse; ++v) { // a few vectors: one of them pads badly
        mauvais.DefinirVecteurInitialisation({v});
        refuse = !mauvais.TryDechiffrer(attendu.constData(), sortie.data(), quint64(attendu.size()),
                                        taille);
    }
    // Without a real refusal the checks that follow would prove nothing about the state it leaves
    // behind.
    ASSERT_TRUE(refuse);
    // Both directions are tried after the refusal, since an interrupted decryption must not spoil
    // the next decryption or the next encryption.
    EXPECT_EQ(chiffreur.Dechiffrer(attendu).toHex(), kClair.toHex());
    EXPECT_EQ(chiffreur.Chiffrer(kClair).toHex(), attendu.toHex());
}

// Each thread has its own contexts, released when it ends.
TEST(ThreadCipherContexts, AnotherThreadKeepsItsOwnContexts)
{
    TChiffreurAES128 principal(Tableau<TypeCleAES128>(kCle2));
    principal.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
    const QByteArray attendu2 = Reference(true, false, true, kCle2, kVecteur, kClair);
    EXPECT_EQ(principal.Chiffrer(kClair).toHex(), attendu2.toHex());
    QByteArray duThread;
    // The thread writes to a variable of the test by reference. It is read only after join, which
    // orders the two accesses, so no lock is needed.
    std::thread autre([&] {
        // Another key than the one in the main thread: were the context shared, one of the two
        // threads would encrypt under the wrong key.
        TChiffreurAES128 chiffreur(Tableau<TypeCleAES128>(kCle1));
        chiffreur.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
        duThread = chiffreur.Chiffrer(kClair);
    });
    autre.join();
    EXPECT_EQ(duThread.toHex(), Reference(true, false, true, kCle1, kVecteur, kClair).toHex());
    // The main thread encrypts again after the other one has ended, so releasing that thread's
    // contexts must not touch the ones used here.
    EXPECT_EQ(principal.Chiffrer(kClair).toHex(), attendu2.toHex());
}

// Padding and the message's vector are applied around the provider: every size, both modes.
TEST(ThreadCipherContexts, EverySizeEncryptsAndDecryptsLikeTheProvider)
{
    // Differs from the key on purpose of the comparison: kVecteur has the same bytes as kCle2, and
    // swapping key and vector would then go unseen.
    const QByteArray vecteur = Hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    for (const quint32 mode : {quint32(MC_CBC), quint32(MC_ECB)}) {
        TChiffreurAES128 chiffreur(Tableau<TypeCleAES128>(kCle2), mode);
        // Set in both modes. In ECB it must have no effect, as the reference is computed without
        // any vector.
        chiffreur.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(vecteur));
        // 0 to 50 covers four padded sizes: 0 to 15 give 16, 16 to 31 give 32, 32 to 47 give 48,
        // and 48 to 50 give 64. Both sides of three block edges are thus included.
        for (int taille = 0; taille <= 50; ++taille) {
            QByteArray clair(taille, Qt::Uninitialized);
            for (int i = 0; i < taille; ++i)
                clair[i] = char(i * 31 + 7);
            const QByteArray attendu = Reference(true, mode == MC_ECB, true, kCle2, vecteur, clair);
            const QByteArray chiffre = chiffreur.Chiffrer(clair);
            EXPECT_EQ(chiffre.toHex(), attendu.toHex()) << mode << " " << taille;
            // Decrypts the reference's bytes and not its own, so an error made the same way in
            // both directions cannot cancel out.
            EXPECT_EQ(chiffreur.Dechiffrer(attendu).toHex(), clair.toHex())
                << mode << " " << taille;
        }
    }
}

TEST(ThreadCipherContexts, PaddingIsAcceptedOrRefusedLikeTheProvider)
{
    // Last block of the plain text as decrypted, before the padding is checked.
    const QByteArray fins[] = {
        Hex("000102030405060708090a0b0c0d0e01"), Hex("000102030405060708090a0b0c0d0202"),
        Hex("10101010101010101010101010101010"), Hex("000102030405060708090a0b0c0d0e00"),
        Hex("000102030405060708090a0b0c0d0e11"), Hex("000102030405060708090a0b0c0d0102"),
        Hex("00101010101010101010101010101010"), Hex("000102030405060708090a0b0c030303"),
    };
    TChiffreurAES128 chiffreur(Tableau<TypeCleAES128>(kCle1));
    // The accepted endings are 01, 02 02, 03 03 03 and a block of sixteen 10. The refused ones are
    // a count of 00, a count of 11 (17, more than a block), a count of 02 preceded by 01, and
    // fifteen 10 after a 00. The last two show that every padding byte has to be checked, not just
    // the final one.
    for (const QByteArray &fin : fins) {
        chiffreur.DefinirVecteurInitialisation(Tableau<TypeVecteurInitialisation>(kVecteur));
        const QByteArray clair = kClair + fin;
        // Encrypted without padding, so the chosen ending is the real last block and no valid
        // padding is added after it.
        const QByteArray chiffre = Reference(true, false, false, kCle1, kVecteur, clair);
        // The same ciphertext is read with padding on: the provider itself decides whether the
        // ending is valid and how many bytes remain.
        const QByteArray attendu = Reference(false, false, true, kCle1, kVecteur, chiffre);
        QByteArray sortie(chiffre.size(), '\0');
        quint64 taille = 0;
        const bool accepte = chiffreur.TryDechiffrer(chiffre.constData(), sortie.data(),
                                                     quint64(chiffre.size()), taille);
        EXPECT_EQ(accepte, attendu != "refused") << fin.toHex().constData();
        // The output buffer has the size of the ciphertext, so the bytes beyond the returned size
        // are not part of the message.
        if (accepte)
            EXPECT_EQ(sortie.left(qsizetype(taille)).toHex(), attendu.toHex());
        else
            try {
                // The same message through the method that throws. The code must not be zero,
                // because this failure is a refused padding and not a size found inconsistent
                // beforehand.
                chiffreur.Dechiffrer(chiffre);
                ADD_FAILURE() << "no exception";
            } catch (const EExceptionChiffrement &e) {
                EXPECT_NE(e.Code(), 0u) << "the provider's code, as before";
            }
    }
}

// ---- Frames of several channels ----

TypeFormatFluxDonnees Canal(const QString &aCle)
{
    // The mode and the key are two separate settings, and the tests below need both for their
    // frames to be encrypted.
    TypeFormatFluxDonnees f;
    f.Mode = MODE_FLUX_CHIFFRE;
    f.DefinirCle(aCle);
    return f;
}

// Builds a clear frame with a 6-byte header: version, format, then the body size as a
// little-endian 32-bit value. Number 3 gives 46 bytes in all and a size field of 40, so frames
// with different numbers differ in length and in filling letter.
QByteArray TrameClaire(int aNumero)
{
    QByteArray trame(6 + 37 + aNumero, char('a' + aNumero % 26));
    trame[0] = char(VERSION_TRAME);
    trame[1] = char(FORMAT_TRAME_CLAIR);
    qToLittleEndian<qint32>(qint32(trame.size() - 6), trame.data() + 2);
    return trame;
}

// Splits the frame as the receiver must: the format is in byte 1 and the body starts after the 6
// header bytes. When it succeeds, aClair is the whole clear frame with its own header, not just
// the body.
bool Dechiffrer(const QByteArray &aTrame, const TypeFormatFluxDonnees &aCanal, QByteArray &aClair)
{
    return DechiffrerCorpsTrame(quint8(aTrame[1]),
                                reinterpret_cast<const quint8 *>(aTrame.constData()) + 6,
                                quint64(aTrame.size() - 6), aCanal, aClair);
}

// The envelope of an encrypted frame read with a fresh context under the key of the text.
QByteArray ClairDeReference(const QByteArray &aTrame, const QString &aTexteCle)
{
    // Past the 6 header bytes comes the envelope: vector in its first 16 bytes, ciphertext from
    // byte 40. The digest and sizes in between are not looked at, so this reading depends on the
    // key alone.
    const QByteArray enveloppe = aTrame.mid(6);
    return Reference(false, false, true, Md5(aTexteCle.toUtf8()), enveloppe.left(16),
                     enveloppe.mid(40));
}

TEST(ChannelFrames, InterleavedChannelsEachDecryptOnlyTheirOwnFrames)
{
    const QString textes[] = {QStringLiteral("Cle-du-canal-A-ABCDEFHJKMNPQRSTUV"),
                              QStringLiteral("Cle-du-canal-B-WXYZ2345789abcdefh")};
    const TypeFormatFluxDonnees canaux[] = {Canal(textes[0]), Canal(textes[1])};
    for (int i = 0; i < 8; ++i) {
        // Alternating channels makes every frame follow one encrypted under the other key.
        const int c = i % 2;
        const QByteArray claire = TrameClaire(i);
        const QByteArray chiffree = ChiffrerTrame(claire, canaux[c]);
        // Checked with the independent context first: a channel that used the wrong key for both
        // directions would still read its own frames.
        EXPECT_EQ(ClairDeReference(chiffree, textes[c]), claire) << i;
        QByteArray relue;
        // The wrong channel tries first, so its refusal comes just before the right one decrypts.
        // The array is new in each round, which makes the check that it stays empty meaningful.
        EXPECT_FALSE(Dechiffrer(chiffree, canaux[1 - c], relue)) << i;
        EXPECT_TRUE(relue.isEmpty()) << i;
        ASSERT_TRUE(Dechiffrer(chiffree, canaux[c], relue)) << i;
        EXPECT_EQ(relue, claire) << i;
    }
}

TEST(ChannelFrames, NewSessionKeyIsUsedFromTheNextFrame)
{
    const QString ancienne = QStringLiteral("Ancienne-cle-de-session-ABCDEFHJKM");
    const QString nouvelle = QStringLiteral("Nouvelle-cle-de-session-NPQRSTUVWX");
    TypeFormatFluxDonnees canal = Canal(ancienne);
    // A copy taken before the key change must keep the old key, whatever is then done to the
    // original.
    const TypeFormatFluxDonnees copieAncienne = canal;
    const QByteArray claire = TrameClaire(3);
    const QByteArray avant = ChiffrerTrame(claire, canal);
    QByteArray relue;
    ASSERT_TRUE(Dechiffrer(avant, canal, relue));

    canal.DefinirCle(nouvelle);
    const QByteArray apres = ChiffrerTrame(claire, canal);
    EXPECT_EQ(ClairDeReference(avant, ancienne), claire);
    EXPECT_EQ(ClairDeReference(apres, nouvelle), claire);
    // Under the old key the result is either a refusal or garbled bytes; both differ from the
    // clear frame.
    EXPECT_NE(ClairDeReference(apres, ancienne), claire);
    // The change has no overlap: a frame encrypted just before it can no longer be read with the
    // channel's new key.
    EXPECT_FALSE(Dechiffrer(avant, canal, relue));
    ASSERT_TRUE(Dechiffrer(apres, canal, relue));
    EXPECT_EQ(relue, claire);
    // The reverse case: the copy still has the old key and must refuse a frame of the new one.
    EXPECT_FALSE(Dechiffrer(apres, copieAncienne, relue));

    // Back to clear (a channel reset): frames pass as they are, then a new key again.
    canal.Reinitialiser();
    // After the reset the channel is no longer encrypted, so ChiffrerTrame must return the frame
    // byte for byte.
    EXPECT_EQ(ChiffrerTrame(claire, canal), claire);
    // Replaces the whole format and brings back the first key, which must serve again after
    // another key and a clear period in between.
    canal = Canal(ancienne);
    EXPECT_EQ(ClairDeReference(ChiffrerTrame(claire, canal), ancienne), claire);
}

} // namespace
