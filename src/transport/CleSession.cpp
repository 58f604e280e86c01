/*
 * Composes the texts from which channel keys are derived: credentials joined with fixed
 * separators, or random characters drawn from a restricted alphabet. Both ends must join the same
 * strings in the same order, since any difference changes the key.
 */
#include "transport/CleSession.h"

#include "transport/CryptographieMS.h"

#include <array>

static_assert(sizeof(ALPHABET_CLE_SESSION) - 1 == 51);

QString TexteCleIdentification(const QString &aLogin, const QString &aLoginEtendu)
{
    return DELIMITEUR_CLE_IDENTIFIANTS + aLogin + SEPARATEUR_PAIRES_IDENTIFIANTS + aLoginEtendu +
           DELIMITEUR_CLE_IDENTIFIANTS;
}

QString TexteCleAuthentification(const QString &aLogin, const QString &aMotDePasse,
                                 const QString &aLoginEtendu, const QString &aMotDePasseEtendu)
{
    return DELIMITEUR_CLE_IDENTIFIANTS + aLogin + SEPARATEUR_LOGIN_MOT_DE_PASSE + aMotDePasse +
           SEPARATEUR_PAIRES_IDENTIFIANTS + aLoginEtendu + SEPARATEUR_LOGIN_MOT_DE_PASSE +
           aMotDePasseEtendu + DELIMITEUR_CLE_IDENTIFIANTS;
}

QString GenererTexteCleSession(int aLongueur)
{
    constexpr int n = sizeof(ALPHABET_CLE_SESSION) - 1;
    // 256 % 51 = 1, so the limit is 255: each character matches exactly 5 byte values, and only
    // byte 255 is rejected.
    constexpr int limite = 256 - 256 % n; // bytes at or above it would bias the draw
    QString texte;
    texte.reserve(aLongueur);
    std::array<quint8, 64> tirage;
    // Starting at the end forces a draw on the first pass; a rejected byte uses up its place
    // without lengthening the text.
    std::size_t pos = tirage.size();
    auto &crypto = TSingletonCryptographieMS::Instance();
    while (texte.size() < aLongueur) {
        if (pos == tirage.size()) {
            crypto.OctetsAleatoires(tirage.data(), tirage.size());
            pos = 0;
        }
        const int octet = tirage[pos++];
        if (octet < limite)
            texte += QLatin1Char(ALPHABET_CLE_SESSION[octet % n]);
    }
    return texte;
}
