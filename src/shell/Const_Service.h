/*
 * Defines the messages that the service commands show, each as a name paired with a French text.
 * The code obtains the text through platform::Texte and then fills the numbered markers with arg,
 * so a changed text must keep the markers its callers fill. Rapporter and TraiterCommandesService
 * choose among these texts according to the outcome.
 */
#pragma once
// Texts of the command line and the service mode.
#include "platform/Ressources.h"

namespace ressources
{

// The marker receives the switch name without its dash: for a missing Titre the text reads
// Paramètre "Titre" manquant.
inline constexpr TRessourceTexte ParametreManquant{"ParametreManquant",
                                                   "Paramètre \"%1\" manquant"};
// Ends with a space, so that what is appended stays separate.
inline constexpr TRessourceTexte PrefixeServiceOrvane{"PrefixeServiceOrvane", "Orvane - "};
// The marker receives the application's display name, not the service identifier; the removal text
// below works the same way.
inline constexpr TRessourceTexte ServiceInstalle{
    "ServiceInstalle",
    "Au prochain démarrage de l'ordinateur %1 sera exécuté comme un service Windows."};
inline constexpr TRessourceTexte ServiceDesinstalle{
    "ServiceDesinstalle",
    "Au prochain démarrage de l'ordinateur %1 ne sera plus exécuté comme un service Windows."};
// Shown after a failed installation or removal, and also when the elevated run could not be
// started.
inline constexpr TRessourceTexte RenouvelerOperation{"RenouvelerOperation",
                                                     "Veuillez renouveler l'opération plus tard."};

// Why an installation or a removal failed, shown before "Veuillez renouveler ...".
inline constexpr TRessourceTexte DossierUnitesInaccessible{
    "DossierUnitesInaccessible",
    "Le dossier des services \"%1\" n'existe pas ou n'est pas accessible en écriture."};
inline constexpr TRessourceTexte ServiceDejaInstalle{"ServiceDejaInstalle",
                                                     "Le service \"%1\" est déjà installé."};
inline constexpr TRessourceTexte ServiceNonInstalle{"ServiceNonInstalle",
                                                    "Le service \"%1\" n'est pas installé."};
// The marker appears twice, and a single arg call replaces both.
inline constexpr TRessourceTexte CompteServiceAbsent{
    "CompteServiceAbsent",
    "Le compte système \"%1\" n'existe pas : installez le paquet zebrelais, ou créez ce compte "
    "(adduser --system --group %1)."};
// Two markers need two values, the folder first and the reason second; the next two texts follow
// the same pattern.
inline constexpr TRessourceTexte CreationDossierImpossible{
    "CreationDossierImpossible", "Impossible de créer le dossier \"%1\" : %2"};
inline constexpr TRessourceTexte SuppressionFichierImpossible{
    "SuppressionFichierImpossible", "Impossible de supprimer le fichier \"%1\" : %2"};
// The text already contains the word systemctl, so the first value is only what follows it on the
// command line.
inline constexpr TRessourceTexte CommandeSystemctlEchouee{
    "CommandeSystemctlEchouee", "La commande \"systemctl %1\" a échoué : %2"};

// State of a service after its removal, by state number 0 to 7.
inline constexpr TRessourceTexte EtatService[8] = {
    {"EtatService0",
     "Le service %1 a été supprimé, il n'est plus enregistré comme service Windows ..."},
    {"EtatService1", "Le service %1 est arrêté, vous devez fermer le gestionnaire des services "
                     "Windows et recommencer l'opération ou redémarrer Windows."},
    {"EtatService2", "Le service %1 est en cours de démarrage ..."},
    {"EtatService3", "Le service %1 est en cours d'arrêt ..."},
    {"EtatService4", "Le service %1 est lancé ..."},
    {"EtatService5", "Le service %1 est en cours de redémarrage ..."},
    {"EtatService6", "Le service %1 va être suspendu ..."},
    {"EtatService7", "Le service %1 est suspendu ..."},
};

} // namespace ressources
