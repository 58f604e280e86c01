/*
 * Holds the wording the TCP transports show for socket errors, refused connections and clients
 * closed for lack of login. Some texts are complete sentences or titles, others are formats whose
 * arguments must be given in the order of their placeholders. They share the ressources namespace
 * with the general transport texts, so a name may not be used in both headers.
 */
#pragma once
// Resource texts of the TCP transports (read through platform::Texte).
#include "platform/Ressources.h"

namespace ressources
{
// This text and those down to TR_Anomalie take no argument.
inline constexpr TRessourceTexte TR_ErreurGenerale{"TR_ErreurGenerale", "Erreur générale"};
inline constexpr TRessourceTexte TR_ErreurEnvoi{"TR_ErreurEnvoi", "Erreur d'envoi"};
inline constexpr TRessourceTexte TR_ErreurLecture{"TR_ErreurLecture", "Erreur de lecture"};
inline constexpr TRessourceTexte TR_ConnexionImpossible{"TR_ConnexionImpossible",
                                                        "Connexion impossible"};
inline constexpr TRessourceTexte TR_ErreurFermetureConnexion{"TR_ErreurFermetureConnexion",
                                                             "Erreur fermeture de connexion"};
inline constexpr TRessourceTexte TR_ProblemeAcceptation{"TR_ProblemeAcceptation",
                                                        "Problème acceptation connexion cliente"};
inline constexpr TRessourceTexte TR_ErreurInconnue{"TR_ErreurInconnue", "Erreur inconnue"};
inline constexpr TRessourceTexte TR_VerifierParametresCommunication{
    "TR_VerifierParametresCommunication",
    "Vérifier les paramètres de communication et l'état des applications."};
inline constexpr TRessourceTexte TR_Informations{"TR_Informations", "Informations"};
inline constexpr TRessourceTexte TR_Anomalie{"TR_Anomalie", "Anomalie"};
// The text begins with a space, which separates it from whatever it is appended to; trimming it
// would join two words.
inline constexpr TRessourceTexte TR_ReponseForcee{"TR_ReponseForcee",
                                                  " Réponse forcée sur requete non autorisée"};
// The # is plain text; only %d is replaced, by the client number.
inline constexpr TRessourceTexte TR_ClientNonActif{
    "TR_ClientNonActif", "Le client #%d n'est pas actif. On le déconnecte."};
inline constexpr TRessourceTexte TR_TitreConnexionsRefusees{"TR_TitreConnexionsRefusees",
                                                            "Connexions refusées"};
// Arguments in order: refused connections, limit per address, overall limit, last refused address.
// The three numbers have the same type, so swapping them would go unnoticed.
inline constexpr TRessourceTexte TR_ConnexionsRefusees{
    "TR_ConnexionsRefusees",
    "%d connexion(s) refusée(s) : trop de connexions non loguées (au plus %d par adresse et %d "
    "en tout). Dernière adresse refusée : %s"};
inline constexpr TRessourceTexte TR_TitreLoginNonEffectue{"TR_TitreLoginNonEffectue",
                                                          "Connexions sans login"};
// Arguments in order: closed connections, delay in seconds, number of the last client, its
// address.
inline constexpr TRessourceTexte TR_LoginNonEffectue{
    "TR_LoginNonEffectue", "%d connexion(s) fermée(s) faute de login dans les %d secondes "
                           "(dernière : client #%d, adresse %s)"};
} // namespace ressources
