/*
 * Supplies the French texts of the relay's main window and of its list of connected users, as
 * constants pairing a key with a text. Variable parts are written %1, the form QString::arg
 * replaces; a %s placed here would be shown as it stands if filled that way. Several texts are
 * only fragments, to be joined to a count, an article or a name. Their lower-case initials and
 * their leading or trailing spaces therefore matter, and trimming them would damage the assembled
 * sentence.
 */
#pragma once
// Texts of the relay's windows: the main window and the connected-users view.
#include "platform/Ressources.h"

namespace ressources
{

// ---- Main window ----
inline constexpr TRessourceTexte FE_TitreRelais{"FE_TitreRelais", "QUARIMO Relais"};
// The mnemonics are F for this text and Q for FE_Quitter; the letter after each ampersand should
// stay distinct among entries shown together.
inline constexpr TRessourceTexte FE_Fichier{"FE_Fichier", "&Fichier"};
inline constexpr TRessourceTexte FE_Quitter{"FE_Quitter", "&Quitter"};
inline constexpr TRessourceTexte FE_Aide{"FE_Aide", "?"};
inline constexpr TRessourceTexte FE_APropos{"FE_APropos", "A propos..."};
inline constexpr TRessourceTexte FE_ActiverServeur{"FE_ActiverServeur", "Activer le serveur"};
inline constexpr TRessourceTexte FE_ArreterRelais{"FE_ArreterRelais", "Arrêter le Relais"};
inline constexpr TRessourceTexte FE_MettreEnService{"FE_MettreEnService", "Mettre en service"};
// This text and FE_RelaisArrete describe a state, while FE_MettreEnService and FE_ArreterRelais
// name an action. Keep the two kinds apart: "Relais arrêté" reports what is, "Arrêter le Relais"
// announces what a command will do.
inline constexpr TRessourceTexte FE_RelaisEnService{"FE_RelaisEnService", "Relais en service"};
inline constexpr TRessourceTexte FE_RelaisArrete{"FE_RelaisArrete", "Relais arrêté"};
inline constexpr TRessourceTexte FE_CreerService{"FE_CreerService",
                                                 "Créer le service Windows associé"};
inline constexpr TRessourceTexte FE_SupprimerService{"FE_SupprimerService",
                                                     "Supprimer le service Windows associé"};
inline constexpr TRessourceTexte FE_UtilisateursConnectes{"FE_UtilisateursConnectes",
                                                          "Utilisateurs connectés"};
inline constexpr TRessourceTexte FE_ParametresConnexion{"FE_ParametresConnexion",
                                                        "Paramètres de connexion"};
inline constexpr TRessourceTexte FE_ParametresSecurite{"FE_ParametresSecurite",
                                                       "Paramètres de sécurité"};
inline constexpr TRessourceTexte FE_Base{"FE_Base", "Base"};
// The singular is a complete sentence, but the plural that follows is a fragment needing a number
// and a space in front. One user gives "Un utilisateur est connecté"; five give "5 utilisateurs
// sont connectés".
inline constexpr TRessourceTexte FE_UnUtilisateurConnecte{"FE_UnUtilisateurConnecte",
                                                          "Un utilisateur est connecté"};
inline constexpr TRessourceTexte FE_UtilisateursSontConnectes{"FE_UtilisateursSontConnectes",
                                                              "utilisateurs sont connectés"};
inline constexpr TRessourceTexte FE_BasePublieeInternet{
    "FE_BasePublieeInternet", "La base est publiée sur Internet avec QUARIMO.net."};
// Also a fragment to be preceded by a count and a space, as in "3 serveurs .Net sont connectés".
inline constexpr TRessourceTexte FE_ServeursNetConnectes{"FE_ServeursNetConnectes",
                                                         "serveurs .Net sont connectés"};
// Asks about stopping the server, whereas FE_QuitterRelais asks about leaving the program; the two
// questions announce different consequences.
inline constexpr TRessourceTexte FE_ConfirmerArret{"FE_ConfirmerArret",
                                                   "Confirmez-vous l'arrêt du serveur ?"};
inline constexpr TRessourceTexte FE_QuitterRelais{"FE_QuitterRelais",
                                                  "Voulez-vous vraiment quitter le relais ?"};
// The marker %1 appears twice on purpose of the sentence, and a single QString::arg call replaces
// both occurrences with the same program name. Numbering the second one %2 would require a second
// argument.
inline constexpr TRessourceTexte FE_CommandeHorsService{
    "FE_CommandeHorsService",
    "Cette commande nécessite que %1 ne soit pas démarré en tant que service Windows. "
    "Lancez %1 à partir du menu Démarrer > Programmes > ... et réactivez la commande."};

// ---- Connected-users view ----
inline constexpr TRessourceTexte UC_TitreListe{"UC_TitreListe", "Liste des utilisateurs connectés"};
inline constexpr TRessourceTexte UC_Connexion{"UC_Connexion", "Connexion"};
inline constexpr TRessourceTexte UC_Poste{"UC_Poste", "Poste"};
inline constexpr TRessourceTexte UC_Etat{"UC_Etat", "État"};
inline constexpr TRessourceTexte UC_Base{"UC_Base", "Base"};
inline constexpr TRessourceTexte UC_Mode{"UC_Mode", "Mode"};
inline constexpr TRessourceTexte UC_Utilisateur{"UC_Utilisateur", "Utilisateur"};
inline constexpr TRessourceTexte UC_Duree{"UC_Duree", "Durée"};
inline constexpr TRessourceTexte UC_ChoixBase{"UC_ChoixBase", "Choix d'une base"};
// Says only that the client is connected. The texts below add what this one leaves open: exclusive
// mode, temporary consultation, modification or consultation.
inline constexpr TRessourceTexte UC_Connecte{"UC_Connecte", "Connecté"};
inline constexpr TRessourceTexte UC_ConnecteExclusif{"UC_ConnecteExclusif",
                                                     "Connecté en mode exclusif"};
inline constexpr TRessourceTexte UC_ConsultationTemporaire{"UC_ConsultationTemporaire",
                                                           "En consultation temporaire"};
inline constexpr TRessourceTexte UC_ConnecteModification{"UC_ConnecteModification",
                                                         "Connecté en modification"};
inline constexpr TRessourceTexte UC_ConnecteConsultation{"UC_ConnecteConsultation",
                                                         "Connecté en consultation"};
inline constexpr TRessourceTexte UC_ConnexionEnCours{"UC_ConnexionEnCours", "Connexion en cours"};
inline constexpr TRessourceTexte UC_NonDisponible{"UC_NonDisponible", "Non disponible"};
// Here the marker stands after "Année", so it needs a year, while the archive and backup texts
// place it after "du", which in French calls for a date.
inline constexpr TRessourceTexte UC_BaseAnnee{"UC_BaseAnnee", "Année %1"};
inline constexpr TRessourceTexte UC_BaseArchive{"UC_BaseArchive", "Archive du %1"};
inline constexpr TRessourceTexte UC_BaseSauvegarde{"UC_BaseSauvegarde", "Sauvegarde du %1"};
inline constexpr TRessourceTexte UC_Administratif{"UC_Administratif", "Administratif"};
inline constexpr TRessourceTexte UC_Enseignant{"UC_Enseignant", "Enseignant"};
inline constexpr TRessourceTexte UC_VieScolaire{"UC_VieScolaire", "Vie scolaire"};
// Zero, one and several connections each have a text: 0 gives "Relais (aucune connexion)", 1 gives
// "Relais (1 connexion)" and 4 gives "Relais (4 connexions)". Only the last has a marker;
// QString::arg applied to the first two would change nothing and log a missing-argument warning.
inline constexpr TRessourceTexte UC_RelaisAucuneConnexion{"UC_RelaisAucuneConnexion",
                                                          "Relais (aucune connexion)"};
inline constexpr TRessourceTexte UC_RelaisUneConnexion{"UC_RelaisUneConnexion",
                                                       "Relais (1 connexion)"};
inline constexpr TRessourceTexte UC_RelaisConnexions{"UC_RelaisConnexions",
                                                     "Relais (%1 connexions)"};
// Both day texts take the number, and only the noun changes: 3 gives "3 jours", 1 gives "1 jour".
// French also uses the singular for zero.
inline constexpr TRessourceTexte UC_Jours{"UC_Jours", "%1 jours"};
inline constexpr TRessourceTexte UC_Jour{"UC_Jour", "%1 jour"};
inline constexpr TRessourceTexte UC_NomRelais{"UC_NomRelais", "Relais"};
// Begins with the dot and has no space, so it can be attached directly to the end of a name.
inline constexpr TRessourceTexte UC_SuffixeServeurNet{"UC_SuffixeServeurNet", ".net"};
inline constexpr TRessourceTexte UC_AideModeExclusifVerrouille{
    "UC_AideModeExclusifVerrouille",
    "L'état de la connexion de ce client empêche le passage en mode exclusif"};
inline constexpr TRessourceTexte UC_LigneIllisible{"UC_LigneIllisible", "???"};
// Has no final space or question mark, because a user's name is meant to follow. Code that
// completes it must add the space, the name and the closing " ?", whereas the next three questions
// are already complete.
inline constexpr TRessourceTexte UC_DeconnecterUtilisateurQuestion{
    "UC_DeconnecterUtilisateurQuestion", "Voulez-vous vraiment déconnecter l'utilisateur"};
inline constexpr TRessourceTexte UC_DeconnecterServeurHttpQuestion{
    "UC_DeconnecterServeurHttpQuestion", "Voulez-vous vraiment déconnecter le Serveur HTTP ?"};
inline constexpr TRessourceTexte UC_DeconnecterRelaisQuestion{
    "UC_DeconnecterRelaisQuestion", "Voulez-vous vraiment déconnecter le Relais ?"};
inline constexpr TRessourceTexte UC_DeconnecterSelectionQuestion{
    "UC_DeconnecterSelectionQuestion",
    "Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?"};
// The menu fragments are joined end to end, and their trailing spaces are the only separators they
// carry. With UC_MenuArticleRelais and UC_NomRelais this gives "déconnecter le Relais"; with
// UC_MenuArticleUtilisateur a user's name comes last.
inline constexpr TRessourceTexte UC_MenuDeconnecter{"UC_MenuDeconnecter", "déconnecter "};
inline constexpr TRessourceTexte UC_MenuArticleRelais{"UC_MenuArticleRelais", "le "};
inline constexpr TRessourceTexte UC_MenuArticleUtilisateur{"UC_MenuArticleUtilisateur",
                                                           "l'utilisateur "};
// A whole phrase for several users at once. The fragments above cannot form it, since their
// articles are singular.
inline constexpr TRessourceTexte UC_MenuDeconnecterSelection{
    "UC_MenuDeconnecterSelection", "déconnecter les utilisateurs sélectionnés"};

} // namespace ressources
