#pragma once
// Layout of the outer frame and of the inner message.
//   frame:   Version (1) | Format (1) | Longueur (4, signed) | body (Longueur bytes)
//   message: Version (1) | 0 (1) | OrdreID (4) | IdentConnexion (4) | Genre (1) | Taille (4)
//            | Parametre (Taille bytes)
#include <QtGlobal>

inline constexpr int TAILLE_ENTETE_TRAME = 6;
inline constexpr int TAILLE_ENTETE_MESSAGE = 15;
inline constexpr quint8 VERSION_TRAME = 1;
inline constexpr quint8 VERSION_MESSAGE = 1;
inline constexpr quint8 FORMAT_TRAME_CLAIR_ANCIEN = 0; // accepted as a synonym of 1
inline constexpr quint8 FORMAT_TRAME_CLAIR = 1;
inline constexpr quint8 FORMAT_TRAME_CHIFFRE = 2;
// libdeflate's compression level for frames of usual size. Peers accept any valid zlib
// stream; at the relay's frame sizes level 1 gives about the bytes of level 6 for a fraction
// of the work.
inline constexpr int NIVEAU_COMPRESSION_TRAME = 1;
