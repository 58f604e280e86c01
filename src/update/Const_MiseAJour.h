#pragma once
// Texts and constants of the automatic update. Every text is declared once below and read
// through platform::Texte().
#include "platform/Ressources.h"

#include <QtGlobal>

namespace majauto
{

// The four notifications of the update window, numbered as the window messages they stand
// for: download started, download finished, download failed, progress.
inline constexpr int EVENEMENT_DEBUT_TELECHARGEMENT = 1034;
inline constexpr int EVENEMENT_FIN_TELECHARGEMENT = 1035;
inline constexpr int EVENEMENT_ECHEC_TELECHARGEMENT = 1036;
inline constexpr int EVENEMENT_PROGRESSION = 1037;

// The request document: product component and distribution country. The country number is
// fixed at 1 (Italy) as the service expects it from this program.
inline constexpr char CODE_COMPOSANT[] = "RELAIS";
inline constexpr int NUMERO_PAYS_DISTRIBUTION = 1;

// The web service: its single operation and the SOAP action built from it.
inline constexpr char OPERATION_SOAP[] = "DemanderURLMiseAJour";
inline constexpr char ACTION_SOAP[] = "urn:InfosDynamiques-InfosDynamiquesPort#%operationName%";

// Settings of the update service, machine scope of the registry store. Each value may be
// missing: the default below applies.
inline constexpr char CLE_PARAMETRES_SERVICE[] = "Software\\Orvane\\MiseAJour";
inline constexpr char VALEUR_ADRESSE_SERVICE[] = "AdresseService";
inline constexpr char VALEUR_ESPACE_NOMS[] = "EspaceNoms";
inline constexpr char VALEUR_CODE_ACCES[] = "CodeAcces";
inline constexpr char VALEUR_CLE_PUBLIQUE[] = "ClePublique";
inline constexpr char VALEUR_FICHIER_CLE_PUBLIQUE[] = "FichierClePublique";
inline constexpr char VALEUR_COMMANDE_PAQUETS[] = "CommandePaquets";

inline constexpr char DEFAUT_ADRESSE_SERVICE[] = "http://www.orvane.fr/services/soapInfos.php";
inline constexpr char DEFAUT_ESPACE_NOMS[] = "urn:InfosDynamiques";
// The access code the service expects from this program (32 letters and digits).
inline constexpr char DEFAUT_CODE_ACCES[] = "Zr7Kq2VwM9xTb4NcH6pLd8YfS3gJa5Ue";
// The public key installed with the program, when no setting names another one.
inline constexpr char NOM_FICHIER_CLE_PUBLIQUE[] = "zebrelais-maj.pub";
inline constexpr char DOSSIER_PARTAGE_CLE_PUBLIQUE[] = "/usr/share/zebrelais/";
// How a relay installed from the Debian package hands the downloaded package to the system.
inline constexpr char DEFAUT_COMMANDE_PAQUETS[] = "pkexec apt-get install --yes";
// The dpkg file list that tells a packaged install (the executable is listed in it).
inline constexpr char LISTE_FICHIERS_PAQUET[] = "/var/lib/dpkg/info/zebrelais.list";

// The per-user switch "MAJ Automatique" of the application's "Session" key.
inline constexpr char VALEUR_MAJ_AUTOMATIQUE[] = "MAJ Automatique";

// Deadlines of the synchronous steps: the service's answer, the host name lookup. The
// download itself runs under the window and is ended by its cancel button.
inline constexpr int DELAI_SERVICE_MS = 30000;
inline constexpr int DELAI_RESOLUTION_MS = 5000;
// A detached signature is a few dozen bytes; anything much larger is not one.
inline constexpr qint64 TAILLE_MAX_SIGNATURE = 4096;

} // namespace majauto

namespace ressources
{

inline constexpr TRessourceTexte MA_ErreurMiseAJour{
    "MA_ErreurMiseAJour", "Une erreur est survenue pendant la mise à jour du logiciel."};
inline constexpr TRessourceTexte MA_DemandeNonCreee{
    "MA_DemandeNonCreee", "La demande xml au service web n' pas été créée. "};
inline constexpr TRessourceTexte MA_VersionIncomplete{
    "MA_VersionIncomplete", "La version demandée ne comporte pas quatre nombres : %1"};
inline constexpr TRessourceTexte MA_MessageServeur{"MA_MessageServeur", "Message du serveur : "};
inline constexpr TRessourceTexte MA_ServiceInjoignable{
    "MA_ServiceInjoignable", "Le service de mise à jour « %1 » n'a pas pu être joint."};
inline constexpr TRessourceTexte MA_ReponseInvalide{"MA_ReponseInvalide",
                                                    "La réponse xml n'est pas valide. "};
inline constexpr TRessourceTexte MA_ControleVersion{
    "MA_ControleVersion", "Probleme de contrôle de version avant Mise à Jour du logiciel"};
inline constexpr TRessourceTexte MA_VersionNonProduite{
    "MA_VersionNonProduite", "Vous executez une version qui n'a pas été produite !"};
inline constexpr TRessourceTexte MA_DossierTemporaire{
    "MA_DossierTemporaire", "Impossible d'acceder au dossier temporaire du système"};
inline constexpr TRessourceTexte MA_FichierGuid{
    "MA_FichierGuid", "Impossible de créer le fichier GUID d'installation"};
inline constexpr TRessourceTexte MA_EchecTelechargement{
    "MA_EchecTelechargement",
    "Une erreur est survenue lors du téléchargement de la nouvelle version du logiciel."};
inline constexpr TRessourceTexte MA_EchecInstallation{
    "MA_EchecInstallation",
    "Une erreur est survenue lors de l'installation de la nouvelle version du logiciel."};
// Why a downloaded installer is refused before it could run.
inline constexpr TRessourceTexte MA_SignatureInvalide{
    "MA_SignatureInvalide",
    "La signature de la mise à jour téléchargée n'est pas valide : le fichier a été supprimé "
    "sans être exécuté."};
inline constexpr TRessourceTexte MA_SignatureIntrouvable{
    "MA_SignatureIntrouvable",
    "La signature de la mise à jour n'a pas pu être téléchargée : le fichier a été supprimé "
    "sans être exécuté."};
inline constexpr TRessourceTexte MA_ClePubliqueInvalide{
    "MA_ClePubliqueInvalide",
    "La clé publique de vérification des mises à jour n'est pas lisible : le fichier a été "
    "supprimé sans être exécuté."};
inline constexpr TRessourceTexte MA_VerificationImpossible{
    "MA_VerificationImpossible",
    "La mise à jour ne peut pas être vérifiée : aucune clé publique de vérification n'est "
    "installée et l'adresse de la mise à jour n'est pas sécurisée (https). Rien n'a été "
    "téléchargé."};

// The update window.
inline constexpr TRessourceTexte MA_TitreFiche{"MA_TitreFiche", "Mise à jour automatique"};
inline constexpr TRessourceTexte MA_NouvelleVersion{"MA_NouvelleVersion",
                                                    "Nouvelle mise à jour disponible : "};
inline constexpr TRessourceTexte MA_DisponibleDepuis{
    "MA_DisponibleDepuis", "Une nouvelle mise à jour est disponible depuis le "};
inline constexpr TRessourceTexte MA_SiteEditeur{"MA_SiteEditeur",
                                                " sur le site internet d'Orvane."};
inline constexpr TRessourceTexte MA_LienAmeliorations{
    "MA_LienAmeliorations", "Voir les améliorations apportées par cette mise à jour"};
inline constexpr TRessourceTexte MA_AlerteLancement{
    "MA_AlerteLancement", "Me prévenir des mises à jour disponibles lors du lancement du logiciel"};
inline constexpr TRessourceTexte MA_Telecharger{"MA_Telecharger", "Télécharger la mise à jour"};
inline constexpr TRessourceTexte MA_Installer{"MA_Installer", "Installer la mise à jour"};
inline constexpr TRessourceTexte MA_Fermer{"MA_Fermer", "Fermer"};
inline constexpr TRessourceTexte MA_Annuler{"MA_Annuler", "Annuler"};
inline constexpr TRessourceTexte MA_AideAssistance{
    "MA_AideAssistance", " La mise à jour est toujours possible à partir de la commande "
                         "\"Assistance > Mettre à jour\"."};
inline constexpr TRessourceTexte MA_TelechargementEnCours{"MA_TelechargementEnCours",
                                                          "Téléchargement de la mise à jour"};
inline constexpr TRessourceTexte MA_TelechargementTermine{"MA_TelechargementTermine",
                                                          "Téléchargement terminé."};
inline constexpr TRessourceTexte MA_ServeurInaccessible{
    "MA_ServeurInaccessible", "Accès au serveur de mise à jour impossible!"};

} // namespace ressources
