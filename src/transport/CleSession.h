#pragma once
// Key texts of the channel cipher: the session key text drawn for a channel, and the two
// credential key texts from which both ends derive the keys of the login conversation.
#include <QChar>
#include <QString>

// Credential key texts:
//   identification  |LOGIN#LOGINETENDU|
//   authentication  |LOGIN:MOTDEPASSE#LOGINETENDU:MOTDEPASSEETENDU|
// from the text forms of the (scrambled) logins and passwords.
inline constexpr QChar DELIMITEUR_CLE_IDENTIFIANTS = u'|';
inline constexpr QChar SEPARATEUR_PAIRES_IDENTIFIANTS = u'#';
inline constexpr QChar SEPARATEUR_LOGIN_MOT_DE_PASSE = u':';

QString TexteCleIdentification(const QString &aLogin, const QString &aLoginEtendu);
QString TexteCleAuthentification(const QString &aLogin, const QString &aMotDePasse,
                                 const QString &aLoginEtendu, const QString &aMotDePasseEtendu);

// Alphabet of the session key texts (51 characters: no G, I, L, O, g, i, l, o, 0, 1, 6).
inline constexpr char ALPHABET_CLE_SESSION[] =
    "ABCDEFHJKMNPQRSTUVWXYZ2345789abcdefhjkmnpqrstuvwxyz";
inline constexpr int LONGUEUR_CLE_SESSION = 60;

// A new session key text: characters drawn uniformly, with repetition, from the alphabet.
QString GenererTexteCleSession(int aLongueur = LONGUEUR_CLE_SESSION);
