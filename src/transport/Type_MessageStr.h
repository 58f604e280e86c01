#pragma once
// Free-text message record, parameter of CM_ENVOYER_MESSAGE (424 bytes).
#include "core/Type_ChaineCourte.h"

#include <QByteArray>
#include <array>

enum TypeGenreMessage : quint8 {
    GM_Libre = 0,
    GM_PerteCnxControleur = 1,
    GM_RetablissementCnxControleur = 2,
};

// The 68 scrambled bytes of a login (their meaning belongs to the users base).
using TypeOctetsLoginCrypte = std::array<quint8, 68>;

struct TypeMessageStr {
    static constexpr int TailleOctets = 424;

    quint8 Genre = GM_Libre; // TypeGenreMessage
    qint32 Emetteur = 0;
    qint32 Destinataire = 0; // 0 = everybody
    TypeOctetsLoginCrypte UtilisateurEmet{};
    TypeOctetsLoginCrypte UtilisateurDest{};
    double Heure = 0; // TDateTime
    TypeChaineCourte255Ansi Msg;
    quint32 PrmCard1 = 0;

    static TypeMessageStr Lire(TLecteurOctets &aLecteur);
    void Ecrire(TEcrivainOctets &aEcrivain) const;
    QByteArray Octets() const;
    friend bool operator==(const TypeMessageStr &, const TypeMessageStr &) = default;
};
