/*
 * Gathers the message texts and the fixed names that the settings code shares, so that readers and
 * writers of a store use the same spelling. The messages are constant pairs of an identifier and a
 * text with placeholders, while the names are QString variables. Being inline, each exists once in
 * the program however many files include the header. The names are part of stored data: changing
 * one makes values saved under the old name impossible to find.
 */
#pragma once
// Resource texts and fixed names of the settings stores.
#include "platform/Ressources.h"

#include <QString>

namespace ressources
{

// Errors of the general registry class (placeholders: %s path or value name, %d code).
inline constexpr TRessourceTexte RG_EchecOuvertureCle{
    "RG_EchecOuvertureCle", "Échec à l'ouverture de la clé de registre \"%s\". Erreur #%d"};
// Arguments go in the order path, value name, code; the doubled backslash yields one in the
// message.
inline constexpr TRessourceTexte RG_LectureChaineImpossible{
    "RG_LectureChaineImpossible",
    "Impossible de lire la valeur chaîne de la clé \"%s\\%s\". Erreur #%d"};
inline constexpr TRessourceTexte RG_CleIntrouvable{"RG_CleIntrouvable",
                                                   "Key \"%s\" not found in path \"%s\""};
// Takes a fourth argument, a text, after the code.
inline constexpr TRessourceTexte RG_ErreurLectureMultiChaine{
    "RG_ErreurLectureMultiChaine",
    "Erreur en lisant la valeur (multi-chaînes) de la clé \"%s/%s\". Erreur #%d : %s"};
inline constexpr TRessourceTexte RG_EchecCreationCle{
    "RG_EchecCreationCle", "Échec de création de la clé de registre \"%s\". Erreur #%d"};
// Has no placeholder for a code, unlike the other write error above.
inline constexpr TRessourceTexte RG_EchecEcritureValeur{
    "RG_EchecEcritureValeur", "RegSetValueEx failed for path \"%s\" key \"%s\""};

// Fixed texts of the client configuration's registry import.
inline constexpr TRessourceTexte CC_ServeurLocal{"CC_ServeurLocal", "Serveur local"};

} // namespace ressources

namespace parametres
{

// Parameters document.
inline const QString ExtensionDocument = QStringLiteral(".xcfg");
inline const QString ElementRacine = QStringLiteral("ROOT");
inline const QString DonneesDeclarationXml = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"");

// Stored server connection parameters.
inline const QString ElementParametresConnexionServeur =
    QStringLiteral("ParametresConnexionServeur");
inline const QString ElementDeconnexionClientsTcpMorts =
    QStringLiteral("DeconnexionClientsTcpMorts");
inline const QString ElementActivationUDP = QStringLiteral("ActivationUDP");
inline const QString ElementPortUDP = QStringLiteral("PortUDP");
inline const QString ElementPortTCP = QStringLiteral("PortTCP");
inline const QString ElementClientsAContacter = QStringLiteral("ClientsAContacter");
// One letter separates this name from the plural above, so confusing the two would still compile.
inline const QString ElementClientAContacter = QStringLiteral("ClientAContacter");
inline const QString ElementNomMachine = QStringLiteral("NomMachine");
inline const QString ElementPort = QStringLiteral("Port");
inline const QString ElementNom = QStringLiteral("Nom");
// Booleans are spelled in lower case, as XML Schema writes them.
inline const QString TexteVrai = QStringLiteral("true");
inline const QString TexteFaux = QStringLiteral("false");

// Relay client configuration file and its registry import.
inline const QString NomFichierConfigurationClient = QStringLiteral("Client.cfg");
// The spaces belong to the registry value name and must match exactly.
inline const QString ValeurPortUdpEnvoi = QStringLiteral("Port UDP Envoi");
inline const QString ValeurParametresIpLocalFixe = QStringLiteral("Parametres Ip Local Fixe");
// Kept as text because the registry import passes ports as strings; it goes with the fixed local
// address, which has no port value of its own.
inline const QString PortServeurLocal = QStringLiteral("49300");

// Application registry root and its two sub-keys.
inline const QString CleOrvane = QStringLiteral("Software\\Orvane\\");
// The root above already ends with a backslash, so the sub-key names carry none.
inline const QString SousCleSession = QStringLiteral("Session");
inline const QString SousCleClient = QStringLiteral("Client");
inline const QString ValeurNombreBasesMemorisees = QStringLiteral("NombreBasesMemorisees");

} // namespace parametres
