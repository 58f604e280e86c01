/*
 * Supplies the French texts of the client window as compile-time constants, each pairing a key
 * spelled like the constant with the text to show. A dialog obtains the displayable string by
 * passing such a constant to platform::Texte, as the password dialog does. Being inline constexpr,
 * the constants can be included from several sources without a separate definition. Variable parts
 * here are printf-style markers, %s and %d, whereas the relay's headers use %1, so a text moved
 * between them needs its markers rewritten to suit the code that fills them.
 */
#pragma once
// Texts of the client window (finding or choosing the main server), its two connection
// views, the desktop shortcuts and the About box.
#include "platform/Ressources.h"

namespace ressources
{

// ---- Window, tab and views ----
inline constexpr TRessourceTexte EC_TitreRelais{"EC_TitreRelais", "Relais ZEB"};
// In a Qt menu or button the ampersand is not displayed: it makes the next letter the keyboard
// mnemonic, here Alt+C. A neighbouring entry given the same letter would make the shortcut
// ambiguous.
inline constexpr TRessourceTexte EC_MenuConnexion{"EC_MenuConnexion", "&Connexion"};
inline constexpr TRessourceTexte EC_SeConnecter{"EC_SeConnecter", "Se connecter"};
inline constexpr TRessourceTexte EC_ModifierParametres{"EC_ModifierParametres",
                                                       "Modifier les paramètres de connexion"};
inline constexpr TRessourceTexte EC_Quitter{"EC_Quitter", "Quitter"};
inline constexpr TRessourceTexte EC_APropos{"EC_APropos", "A propos"};
inline constexpr TRessourceTexte EC_MenuAide{"EC_MenuAide", "?"};
// This text and the next name opposite actions, not the current state. Swapping them would
// announce the reverse of what the command does.
inline constexpr TRessourceTexte EC_ActiverClient{"EC_ActiverClient", "Activer le client"};
inline constexpr TRessourceTexte EC_DesactiverClient{"EC_DesactiverClient", "Désactiver le client"};
inline constexpr TRessourceTexte EC_ActiverMiseAJour{"EC_ActiverMiseAJour",
                                                     "Activer la mise à jour automatique"};
inline constexpr TRessourceTexte EC_DesactiverMiseAJour{"EC_DesactiverMiseAJour",
                                                        "Désactiver la mise à jour automatique"};
inline constexpr TRessourceTexte EC_OngletParamConnexion{"EC_OngletParamConnexion",
                                                         "Paramètres de connexion"};
inline constexpr TRessourceTexte EC_VueDansEtab{"EC_VueDansEtab", "Dans l'établissement"};
inline constexpr TRessourceTexte EC_VueHorsEtab{"EC_VueHorsEtab", "Hors établissement"};

// ---- In-establishment view ----
inline constexpr TRessourceTexte EC_ServeursUdp{"EC_ServeursUdp",
                                                "Serveurs du réseau accessibles au n° de port"};
inline constexpr TRessourceTexte EC_ReinitialiserPortUdp{"EC_ReinitialiserPortUdp",
                                                         "Réinitialiser le port UDP"};
inline constexpr TRessourceTexte EC_ServeursIp{
    "EC_ServeursIp", "Serveurs accessibles par adresse IP ou nom de domaine"};
inline constexpr TRessourceTexte EC_CreerRaccourci{"EC_CreerRaccourci", "Créer un raccourci"};
inline constexpr TRessourceTexte EC_Poste{"EC_Poste", "Poste"};
inline constexpr TRessourceTexte EC_NomBase{"EC_NomBase", "Nom de la base"};
// A bare label with no marker, unlike EC_VersionProgramme, which receives the version through %s.
// The two are not interchangeable.
inline constexpr TRessourceTexte EC_Version{"EC_Version", "Version"};
// Expects a string and then an integer: "PC12" and 5000 give "PC12 : 5000". A reworded text must
// keep both markers in this order, because printf-style formatting matches arguments by position
// and type.
inline constexpr TRessourceTexte EC_PosteEtPort{"EC_PosteEtPort", "%s : %d"};
inline constexpr TRessourceTexte EC_ServeurIndetermine{"EC_ServeurIndetermine",
                                                       "Serveur indéterminé ..."};
inline constexpr TRessourceTexte EC_AdresseIpOuDomaine{"EC_AdresseIpOuDomaine",
                                                       "Adresse IP ou domaine"};
inline constexpr TRessourceTexte EC_PortTcp{"EC_PortTcp", "Port TCP"};
inline constexpr TRessourceTexte EC_DesignationServeur{"EC_DesignationServeur",
                                                       "Désignation du serveur"};
inline constexpr TRessourceTexte EC_Nouveau{"EC_Nouveau", "Nouveau"};
inline constexpr TRessourceTexte EC_NouveauLong{"EC_NouveauLong",
                                                "Saisie d'un nouveau serveur ZEB"};
// One message covers two refusals, an invalid address and a duplicate. As worded, a duplicate is
// the same address with the same TCP port, so one address listed under ports 5000 and 5001 makes
// two distinct entries.
inline constexpr TRessourceTexte EC_AdresseInvalideOuPresente{
    "EC_AdresseInvalideOuPresente",
    "L'adresse IP saisie est soit invalide, soit déjà dans la liste pour un même port TCP !"};
// Kept apart from EC_AucunServeurRaccourci, which says the same for shortcuts, so rewording one
// leaves the other as it is.
inline constexpr TRessourceTexte EC_AucunServeurConnexion{"EC_AucunServeurConnexion",
                                                          "Aucun serveur sélectionné!"};
inline constexpr TRessourceTexte EC_AccesSuspenduTitre{"EC_AccesSuspenduTitre",
                                                       "Accès à la base suspendu !"};
// The compiler joins the two literals. The space before the first closing quote is what separates
// the sentences; without it the text would read "autorisées.Votre".
inline constexpr TRessourceTexte EC_AccesSuspendu{
    "EC_AccesSuspendu", "Vous avez dépassé le nombre de mauvaises identifications autorisées. "
                        "Votre accès à la base est momentanément suspendu."};
// Gives no duration, so it stays true whether the block lasts one minute or five, the two
// durations quoted in the security settings texts.
inline constexpr TRessourceTexte EC_Patienter{"EC_Patienter",
                                              "Veuillez patienter avant de vous reconnecter."};

// ---- Port entry ----
inline constexpr TRessourceTexte EC_ServiceIntrouvable{
    "EC_ServiceIntrouvable",
    "Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service."};
// The marker takes an integer, so this message suits input already read as a number, for example
// 70000, which exceeds the 16-bit port maximum of 65535. A name that cannot be resolved has
// EC_ServiceIntrouvable, whose marker is a string.
inline constexpr TRessourceTexte EC_PortInvalide{"EC_PortInvalide",
                                                 "%d n'est pas un numéro de port valide."};
// Worded as a warning about possible conflicts, not as a refusal, unlike EC_PortInvalide.
inline constexpr TRessourceTexte EC_PortReserve{
    "EC_PortReserve", "%d est un numéro de port TCP réservé. Il est possible que cela pose des "
                      "problèmes de compatibilité avec d'autres applications."};

// ---- Remote view ----
inline constexpr TRessourceTexte EC_Commentaire{
    "EC_Commentaire", "Coordonnées des serveurs auxquels vous souhaitez vous connecter"};
// The ordinal is part of the text, not a marker, so a third establishment would need a constant of
// its own.
inline constexpr TRessourceTexte EC_PremierEtablissement{"EC_PremierEtablissement",
                                                         "Premier établissement"};
inline constexpr TRessourceTexte EC_DeuxiemeEtablissement{"EC_DeuxiemeEtablissement",
                                                          "Deuxième établissement"};
// A fuller wording than EC_AdresseIpOuDomaine, under its own key; a change to one does not reach
// the other.
inline constexpr TRessourceTexte EC_AdresseIpOuNomDomaine{"EC_AdresseIpOuNomDomaine",
                                                          "Adresse IP ou nom de domaine"};
inline constexpr TRessourceTexte EC_Description{"EC_Description", "Description"};

// ---- Desktop shortcuts ----
inline constexpr TRessourceTexte EC_ConnexionBase{"EC_ConnexionBase", "Connexion à la base %s"};
// Same pattern as EC_ConnexionBase, but the name inserted is the server's rather than the
// database's.
inline constexpr TRessourceTexte EC_ConnexionServeur{"EC_ConnexionServeur",
                                                     "Connexion au serveur %s"};
// The escaped quotes belong to the displayed text and delimit the workstation name, which stays
// readable even if it contains spaces.
inline constexpr TRessourceTexte EC_DescriptionRaccourci{
    "EC_DescriptionRaccourci", "Connexion à ZEB Serveur sur le poste \"%s\""};
inline constexpr TRessourceTexte EC_AucunServeurRaccourci{"EC_AucunServeurRaccourci",
                                                          "Aucun serveur sélectionné !"};
// Creating a shortcut has separate texts for an existing shortcut, a failure, a success and a
// missing desktop folder, so the user can tell a harmless duplicate from a real failure.
inline constexpr TRessourceTexte EC_RaccourciExiste{"EC_RaccourciExiste",
                                                    "Le raccourci existe déjà !"};
inline constexpr TRessourceTexte EC_RaccourciImpossible{"EC_RaccourciImpossible",
                                                        "Impossible de créer le raccourci!"};
inline constexpr TRessourceTexte EC_RaccourciCree{"EC_RaccourciCree", "Raccourci créé !"};
// Linux has no registry value naming the desktop: said when no desktop folder exists.
inline constexpr TRessourceTexte EC_BureauIntrouvable{
    "EC_BureauIntrouvable",
    "Impossible de trouver le dossier du bureau : aucun raccourci n'a été créé."};

// ---- About box ----
inline constexpr TRessourceTexte EC_VersionProgramme{"EC_VersionProgramme", "Version %s"};
inline constexpr TRessourceTexte EC_Fermer{"EC_Fermer", "Fermer"};

} // namespace ressources
