#pragma once
// Channel state of a connection: an emission half and a reception half, each a mode (1 clear,
// 2 encrypted) and a session key text. The AES key derived from the text (MD5 of its UTF-8
// bytes) is kept with it, derived once when the text is set.
#include "core/Type_ChaineCourte.h"
#include "transport/ChiffreurAES128.h"

#include <array>

using TypeCleSession = TypeChaineCourte60;

inline constexpr quint8 MODE_FLUX_CLAIR = 1;
inline constexpr quint8 MODE_FLUX_CHIFFRE = 2;

struct TypeFormatFluxDonnees {
    static constexpr int TailleOctets = 128; // mode, 1 byte unused, key (122), 4 bytes unused

    quint8 Mode = MODE_FLUX_CLAIR;

    const TypeCleSession &Cle() const { return FCle; }
    void DefinirCle(const TypeCleSession &aCle);
    void DefinirCle(const QString &aCle) { DefinirCle(TypeCleSession::DepuisTexte(aCle)); }
    // AES key of the channel: MD5 of the UTF-8 bytes of Cle().
    const TypeCleAES128 &CleAES() const { return FCleAES; }

    void Reinitialiser();

    static TypeFormatFluxDonnees Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;

    friend bool operator==(const TypeFormatFluxDonnees &a, const TypeFormatFluxDonnees &b)
    {
        return a.Mode == b.Mode && a.FCle == b.FCle;
    }

private:
    TypeCleSession FCle;
    TypeCleAES128 FCleAES = CleAESTexteVide();

    static TypeCleAES128 CleAESTexteVide();
};

struct TypeInfosFluxDonnees {
    static constexpr int TailleOctets = 256;

    std::array<TypeFormatFluxDonnees, 2> Format; // [0] emission, [1] reception

    TypeFormatFluxDonnees &Emission() { return Format[0]; }
    TypeFormatFluxDonnees &Reception() { return Format[1]; }
    const TypeFormatFluxDonnees &Emission() const { return Format[0]; }
    const TypeFormatFluxDonnees &Reception() const { return Format[1]; }

    // Both halves clear, empty key.
    void Reinitialiser();
    // Both halves encrypted under the same session key text.
    void PasserEnChiffre(const TypeCleSession &aCle);

    static TypeInfosFluxDonnees Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    friend bool operator==(const TypeInfosFluxDonnees &, const TypeInfosFluxDonnees &) = default;
};
