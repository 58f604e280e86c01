/*
 * Supplies the relay client with its login codes, time limits and French message texts. The client
 * module stores most of the connection texts as pending messages and shows login refusals at once,
 * while the headless password dialog uses its two prompts. Texts with %s or %d are templates: the
 * caller passes the values in the order of the placeholders, so a change of wording must keep
 * their order and kind.
 */
#pragma once
// Resource texts of the relay client module and of the connection sequence. Every text is
// declared once below and read through platform::Texte().
#include "platform/Ressources.h"

#include <QtGlobal>

// The relay's own login: guest user code, empty password, and the extended user code that
// the service uses (and the password dialog proposes).
inline constexpr char LOGIN_RELAIS[] = "INV";
// Differs from the login code above: it is an extended user code, the kind the password dialog
// reads as its first answer.
inline constexpr char LOGIN_ETENDU_SERVICE[] = "SPR";

// Message boxes of connection problems and version mismatches close by themselves.
inline constexpr int DELAI_FERMETURE_MESSAGE_MS = 5000;

// Reconnection attempts: doubling waits, at least 0.2 minute, given up after 30 minutes.
inline constexpr double DELAI_MINIMUM_RECONNEXION = 0.2;
// In minutes, like the minimum above, where 0.2 stands for 12 seconds.
inline constexpr double DUREE_MAXIMUM_RECONNEXION = 30;

namespace ressources
{

// Given to the progress display when the TCP transport is activated.
inline constexpr TRessourceTexte RC_ConnexionEnCours{"RC_ConnexionEnCours",
                                                     "Connexion en cours ..."};
// Fills the first %s of RC_LancementInterdit, so it must read well in the middle of that sentence.
inline constexpr TRessourceTexte RC_Relais{"RC_Relais", "Relais"};

// Application-level disconnections of the relay's own connection.
inline constexpr TRessourceTexte RC_InterrompueParAdministrateur{
    "RC_InterrompueParAdministrateur",
    "Votre connexion a été interrompue par l'administrateur système"};
// Concerns the address as a whole; RC_LancementInterdit covers an address refused for this kind of
// client only.
inline constexpr TRessourceTexte RC_AdresseIpInterdite{
    "RC_AdresseIpInterdite", "La connexion à la base n'est pas autorisée à partir de ce poste. "
                             "Son adresse IP est interdite."};
// Title shown with RC_AdresseIpInterdite.
inline constexpr TRessourceTexte RC_TitreAccesInterdit{"RC_TitreAccesInterdit",
                                                       "Accès à la base interdit !"};
// The first %s takes RC_Relais and the second the application name: with QUARIMO it reads "lancer
// Relais QUARIMO depuis cette machine".
inline constexpr TRessourceTexte RC_LancementInterdit{
    "RC_LancementInterdit", "Vous n'êtes pas autorisé à lancer %s %s depuis cette machine."};
// Gives no end time: the module works that out separately, in FFinSuspension.
inline constexpr TRessourceTexte RC_AdresseIpBlacklistee{
    "RC_AdresseIpBlacklistee",
    "Vous avez dépassé le nombre de mauvaises identifications autorisées.\r\nVotre accès à la "
    "base est momentanément suspendu.\r\nVeuillez patienter avant de vous reconnecter."};
// Title shown with RC_AdresseIpBlacklistee.
inline constexpr TRessourceTexte RC_TitreAccesSuspendu{"RC_TitreAccesSuspendu",
                                                       "Accès à la base suspendu !"};
// Used for the cause that also stops the relay server and sets whether the relay reconnects by
// itself.
inline constexpr TRessourceTexte RC_InterrompueAvantRedemarrage{
    "RC_InterrompueAvantRedemarrage",
    "Votre connexion a été interrompue par l'administrateur système avant remise en service."};

// Answers to the relay's own login.
inline constexpr TRessourceTexte RC_IdentifiantIncorrect{
    "RC_IdentifiantIncorrect",
    "Votre identifiant ou votre mot de passe est incorrect.\r\nVeuillez recommencer."};
// Title of the box for a wrong password or an unknown login; both share one text, so the user
// isn't told which of the two was wrong.
inline constexpr TRessourceTexte RC_TitreAccesImpossible{"RC_TitreAccesImpossible",
                                                         "Accès à la base impossible !"};
// Shown with an empty title, as is RC_ConnexionRefusee.
inline constexpr TRessourceTexte RC_ConnexionInternetInterdite{
    "RC_ConnexionInternetInterdite",
    "Vous n'êtes pas autorisé à vous connecter en modification par Internet !"};
inline constexpr TRessourceTexte RC_ConnexionRefusee{
    "RC_ConnexionRefusee", "Vous n'avez pas l'autorisation de vous connecter dans ce mode ! "};

// Socket errors of the relay's own connection.
inline constexpr TRessourceTexte RC_TitreErreurReseau{"RC_TitreErreurReseau", "Erreur réseau"};
// %d takes the socket error code. Serves general and accept errors as well as send, receive and
// disconnection errors, under different titles.
inline constexpr TRessourceTexte RC_ServeurPlusAccessible{
    "RC_ServeurPlusAccessible",
    "Le serveur n'est plus accessible (erreur n° %d).\r\nVérifiez :\r\n- le fonctionnement du "
    "réseau\r\n- le fonctionnement du serveur"};
// Title that goes with RC_ServeurPasEncoreAccessible.
inline constexpr TRessourceTexte RC_TitreReconnexionAutomatique{
    "RC_TitreReconnexionAutomatique", "Reconnexion automatique au serveur"};
// Replaces RC_ServeurIntrouvable while automatic reconnection is on; it has no placeholder, so no
// error number is shown.
inline constexpr TRessourceTexte RC_ServeurPasEncoreAccessible{
    "RC_ServeurPasEncoreAccessible", "Le serveur n'est pas encore accessible"};
// Title shared by RC_ServeurIntrouvable and RC_AdresseInconnue.
inline constexpr TRessourceTexte RC_TitreConnexionImpossible{"RC_TitreConnexionImpossible",
                                                             "Connexion impossible"};
// For an attempt to connect that failed with automatic reconnection off; %d takes the socket error
// code.
inline constexpr TRessourceTexte RC_ServeurIntrouvable{
    "RC_ServeurIntrouvable",
    "Le serveur est introuvable (erreur n° %d).\r\nVérifiez :\r\n- les paramètres de "
    "connexion\r\n- l'état du serveur\r\n- la configuration du  réseau"};
// For a failed address lookup, before any connection is tried; %d takes the socket error code.
inline constexpr TRessourceTexte RC_AdresseInconnue{
    "RC_AdresseInconnue",
    "Adresse de connexion inconnue (erreur n° %d).\r\nVérifiez :\r\n- les paramètres saisis."};
// Title used when sending, receiving or disconnecting reports an error.
inline constexpr TRessourceTexte RC_TitreConnexionInterrompue{"RC_TitreConnexionInterrompue",
                                                              "Connexion interrompue"};

// Version check of the main server.
inline constexpr TRessourceTexte RC_MiseAJourDepuisRaccourci{
    "RC_MiseAJourDepuisRaccourci",
    "Version du relais inférieure à celle du serveur.\r\nLa mise à jour automatique est "
    "impossible à partir d'un raccourci, seule une installation manuelle permet la mise à jour "
    "d'un relais partagé."};
inline constexpr TRessourceTexte RC_VersionRelaisInferieure{
    "RC_VersionRelaisInferieure", "Versions du serveur et du relais incompatibles, version du "
                                  "relais inférieure à celle du serveur."};
// Opposite case of RC_VersionRelaisInferieure: here the relay is newer than the server.
inline constexpr TRessourceTexte RC_VersionRelaisSuperieure{
    "RC_VersionRelaisSuperieure", "Versions du serveur et du relais incompatibles, version du "
                                  "relais supérieure à celle du serveur."};
// The separator and its final space belong to the text, so a version can follow directly.
inline constexpr TRessourceTexte RC_VersionDuRelais{"RC_VersionDuRelais", "Version du relais : "};
inline constexpr TRessourceTexte RC_VersionDuServeur{"RC_VersionDuServeur",
                                                     "Version du serveur : "};

// The headless password dialog on a terminal.
inline constexpr TRessourceTexte RC_CodeUtilisateurEtendu{"RC_CodeUtilisateurEtendu",
                                                          "Code utilisateur étendu"};
// Holds no separator, unlike the version labels: the dialog appends " : " itself, here and after
// RC_CodeUtilisateurEtendu.
inline constexpr TRessourceTexte RC_MotDePasse{"RC_MotDePasse", "Mot de passe"};

} // namespace ressources
