/*
 * Two templates carry text fields between QString and the wire. DefinirTexte fills the fixed
 * buffer, Texte takes back as many characters as the length says, and Lire and Ecrire go through
 * the shared little-endian reader and writer. A field takes up the same number of bytes whatever
 * its text, so the fields behind it keep their offsets. The zeroed tail also matters in memory,
 * because the defaulted equality compares the whole buffer.
 */
#pragma once
// Short strings, the fixed-size text fields of wire records:
// - TypeChaineCourteAnsi<NN>: one length byte (0..NN), then NN bytes of Windows-1252 text;
// - TypeChaineCourte<NN>: a 16-bit length (0..NN), then NN UTF-16 code units.
// Unused bytes are zero. Reading a length above NN raises; writing a longer text cuts it.
#include "core/Ansi1252.h"
#include "core/Const_Noyau.h"
#include "core/FluxOctets.h"
#include "core/FormatTexte.h"
#include "platform/Exception.h"

#include <QString>
#include <algorithm>
#include <array>

template <int NN> struct TypeChaineCourteAnsi {
    // The length must fit in one byte, hence the limit of 255.
    static_assert(NN > 0 && NN <= 255);
    static constexpr int Capacite = NN;
    // The length byte counts too: 32 bytes for NN = 31.
    static constexpr int TailleOctets = NN + 1;

    quint8 FLongueur = 0;
    std::array<quint8, NN> FCaracteres{};

    QString Texte() const
    {
        return DepuisAnsi(reinterpret_cast<const char *>(FCaracteres.data()), FLongueur);
    }
    void DefinirTexte(const QString &aTexte)
    {
        const QByteArray ansi = VersAnsi(aTexte);
        // Without this, the end of a longer previous text would stay behind the new one and make
        // equal texts compare as different.
        FCaracteres.fill(0);
        // The limit applies to the converted bytes, not to the characters of the QString.
        FLongueur = static_cast<quint8>(std::min<qsizetype>(ansi.size(), NN));
        std::copy_n(ansi.constData(), FLongueur, FCaracteres.begin());
    }
    static TypeChaineCourteAnsi DepuisTexte(const QString &aTexte)
    {
        TypeChaineCourteAnsi c;
        c.DefinirTexte(aTexte);
        return c;
    }

    static TypeChaineCourteAnsi Lire(TLecteurOctets &aLecteur)
    {
        TypeChaineCourteAnsi c;
        c.FLongueur = aLecteur.Lire8();
        // The check comes before the length serves as an offset into the array: with NN = 31, a
        // length byte of 32 raises here.
        if (c.FLongueur > NN)
            throw Exception(
                FormaterTexte(platform::Texte(ressources::TR_ChaineCourteAnsiTropLongue),
                              {int(c.FLongueur), NN}));
        // All NN bytes are consumed even for a short text, which leaves the reader at the next
        // field.
        aLecteur.LireOctets(c.FCaracteres.data(), NN);
        // Bytes past the length are not text: keep the record canonical.
        std::fill(c.FCaracteres.begin() + c.FLongueur, c.FCaracteres.end(), 0);
        return c;
    }
    void Ecrire(TEcrivainOctets &aEcrivain) const
    {
        aEcrivain.Ecrire8(FLongueur);
        aEcrivain.EcrireOctets(FCaracteres.data(), FLongueur);
        // A 5-byte text with NN = 31 is written as 1 + 5 + 26 = 32 bytes.
        aEcrivain.EcrireZeros(NN - FLongueur);
    }

    friend bool operator==(const TypeChaineCourteAnsi &, const TypeChaineCourteAnsi &) = default;
};

template <int NN> struct TypeChaineCourte {
    // 65535 is the largest length that the 16-bit prefix can express.
    static_assert(NN > 0 && NN <= 65535);
    static constexpr int Capacite = NN;
    // Each code unit takes two bytes: 66 bytes in all for NN = 32.
    static constexpr int TailleOctets = 2 + 2 * NN;

    quint16 FLongueur = 0;
    std::array<char16_t, NN> FCaracteres{};

    QString Texte() const
    {
        // The length is passed explicitly because a full buffer has no terminating zero.
        return QString(reinterpret_cast<const QChar *>(FCaracteres.data()), FLongueur);
    }
    void DefinirTexte(const QString &aTexte)
    {
        FCaracteres.fill(0);
        // The length counts UTF-16 code units, so a character encoded as a surrogate pair uses two
        // of the NN places.
        FLongueur = static_cast<quint16>(std::min<qsizetype>(aTexte.size(), NN));
        std::copy_n(reinterpret_cast<const char16_t *>(aTexte.utf16()), FLongueur,
                    FCaracteres.begin());
    }
    static TypeChaineCourte DepuisTexte(const QString &aTexte)
    {
        TypeChaineCourte c;
        c.DefinirTexte(aTexte);
        return c;
    }

    static TypeChaineCourte Lire(TLecteurOctets &aLecteur)
    {
        TypeChaineCourte c;
        c.FLongueur = aLecteur.Lire16();
        if (c.FLongueur > NN)
            throw Exception(FormaterTexte(platform::Texte(ressources::TR_ChaineCourteTropLongue),
                                          {int(c.FLongueur), NN}));
        // Read as one block (these strings sit in every forwarded order's envelope); the
        // characters past the length stay zero from the initialisation.
        const quint8 *octets = aLecteur.Prendre(2 * NN);
        // Each unit is converted from little-endian, so the result does not depend on the byte
        // order of the host.
        for (int i = 0; i < c.FLongueur; ++i)
            c.FCaracteres[i] = char16_t(qFromLittleEndian<quint16>(octets + 2 * i));
        return c;
    }
    void Ecrire(TEcrivainOctets &aEcrivain) const
    {
        // The block starts zeroed and only the used units are filled in, so the padding goes out
        // in the same append as the text.
        std::array<quint8, TailleOctets> octets{};
        qToLittleEndian<quint16>(FLongueur, octets.data());
        for (int i = 0; i < std::min<int>(FLongueur, NN); ++i)
            qToLittleEndian<quint16>(FCaracteres[i], octets.data() + 2 + 2 * i);
        aEcrivain.EcrireOctets(octets.data(), TailleOctets);
    }

    friend bool operator==(const TypeChaineCourte &, const TypeChaineCourte &) = default;
};

using TypeChaineCourte31Ansi = TypeChaineCourteAnsi<31>;
using TypeChaineCourte40Ansi = TypeChaineCourteAnsi<40>;
using TypeChaineCourte50Ansi = TypeChaineCourteAnsi<50>;
using TypeChaineCourte255Ansi = TypeChaineCourteAnsi<255>;
using TypeChaineCourte32 = TypeChaineCourte<32>;
using TypeChaineCourte48 = TypeChaineCourte<48>;
using TypeChaineCourte60 = TypeChaineCourte<60>;
using TypeChaineCourte128 = TypeChaineCourte<128>;
