#pragma once
// Texts and settings of the administrator lock.
#include "platform/Ressources.h"

#include <QString>

namespace ressources
{

inline constexpr TRessourceTexte VA_MotDePasseIncorrect{"VA_MotDePasseIncorrect",
                                                        "Mot de passe incorrect !"};
inline constexpr TRessourceTexte VA_Deverrouiller{"VA_Deverrouiller",
                                                  "Déverrouiller l'accès à l'application"};
inline constexpr TRessourceTexte VA_Verrouiller{"VA_Verrouiller",
                                                "Verrouiller l'accès à l'application"};
inline constexpr TRessourceTexte VA_Minutes{"VA_Minutes", "%1 min"};

} // namespace ressources

namespace verrouillage
{

// The settings document's element and its delay child.
inline const QString ElementControleur = QStringLiteral("ControleurActiviteUtilisateur");
inline const QString ElementDelai = QStringLiteral("Delai");
inline constexpr quint32 DelaiParDefaut = 180;
// The delays of the menu, in seconds.
inline constexpr quint32 DelaisMenu[] = {180, 300, 600, 1200, 1800, 3600};
// How long a wrong password is said, and how many tries one authentication gives.
inline constexpr int DureeMessageMotDePasseIncorrect = 2500;
inline constexpr int NombreEssais = 3;
// Picture names of the lock button.
inline const QString ImageVerrouille = QStringLiteral("VerrouillerApplicationDeverrouiller");
inline const QString ImageDeverrouille = QStringLiteral("VerrouillerApplication");

} // namespace verrouillage
