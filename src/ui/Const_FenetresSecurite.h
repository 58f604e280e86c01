/*
 * Supplies the French texts of the security settings page and of the panel listing connections and
 * server saturations. The two sets are linked: the page describes what each security level does,
 * and the panel recalls the level with its threshold. The limits, durations and periods are
 * written out in the sentences rather than inserted through markers. A change to the behaviour
 * they describe therefore does not update them, and the texts must be edited along with it.
 */
#pragma once
// Texts of the security windows: the settings page and the connections panel.
#include "platform/Ressources.h"

namespace ressources
{

// ---- Settings page ----
inline constexpr TRessourceTexte PS_Titre{"PS_Titre", " Paramètres de sécurité"};
inline constexpr TRessourceTexte PS_Aide{"PS_Aide", "?"};
inline constexpr TRessourceTexte PS_OngletAdresses{"PS_OngletAdresses", "Gestion des adresses"};
inline constexpr TRessourceTexte PS_OngletConnexions{"PS_OngletConnexions", "Voir les connexions"};
inline constexpr TRessourceTexte PS_PrivilegierAdresses{"PS_PrivilegierAdresses",
                                                        "Privilégier des adresses"};
inline constexpr TRessourceTexte PS_FiltrageApplications{"PS_FiltrageApplications",
                                                         "Filtrage des applications"};
// Ends with a colon, as does the relay's text below, because the addresses concerned are expected
// to follow.
inline constexpr TRessourceTexte PS_ConnecterQuarimoNet{
    "PS_ConnecterQuarimoNet", "Connecter QUARIMO.net uniquement depuis :"};
inline constexpr TRessourceTexte PS_ConnecterRelais{"PS_ConnecterRelais",
                                                    "Connecter le relais QUARIMO uniquement :"};
inline constexpr TRessourceTexte PS_InterdireClient{"PS_InterdireClient",
                                                    "Interdire ces adresses pour le client"};
inline constexpr TRessourceTexte PS_AdressesControlees{"PS_AdressesControlees",
                                                       "Adresses contrôlées"};
// The two modes give the same address list opposite meanings: by prohibition a listed address is
// refused, by authorisation it is admitted. Swapping these texts would lead an administrator to
// build the reverse of the intended list.
inline constexpr TRessourceTexte PS_GererParInterdiction{"PS_GererParInterdiction",
                                                         "Gérer les adresses par interdiction"};
inline constexpr TRessourceTexte PS_GererParAutorisation{"PS_GererParAutorisation",
                                                         "Gérer les adresses par autorisation"};
// "De" and "A" label the lower and upper ends of an address range, so they only make sense as a
// pair and in this order.
inline constexpr TRessourceTexte PS_De{"PS_De", "De"};
inline constexpr TRessourceTexte PS_A{"PS_A", "A"};
inline constexpr TRessourceTexte PS_AdresseInvalide{"PS_AdresseInvalide", "Adresse invalide"};
inline constexpr TRessourceTexte PS_ControleAdresses{"PS_ControleAdresses",
                                                     "Contrôle des adresses IP non privilégiées"};
// The scale has four steps, from disabled to high. The longer "Niveau ..." forms below exist for
// the last three only, since being disabled is not a level of protection.
inline constexpr TRessourceTexte PS_Desactive{"PS_Desactive", "Désactivé"};
inline constexpr TRessourceTexte PS_Faible{"PS_Faible", "Faible"};
inline constexpr TRessourceTexte PS_Moyen{"PS_Moyen", "Moyen"};
inline constexpr TRessourceTexte PS_Eleve{"PS_Eleve", "Élevé"};
inline constexpr TRessourceTexte PS_NiveauFaible{"PS_NiveauFaible", "Niveau faible"};
inline constexpr TRessourceTexte PS_NiveauMoyen{"PS_NiveauMoyen", "Niveau moyen"};
inline constexpr TRessourceTexte PS_NiveauEleve{"PS_NiveauEleve", "Niveau élevé"};
// This text and the next two state what is missing when a protection is absent. Their positive
// counterparts come further down: identifier protection, periodic logging and UDP limiting.
inline constexpr TRessourceTexte PS_AucuneProtectionIdentifiants{
    "PS_AucuneProtectionIdentifiants", "Aucune protection des identifiants et mots de passe"};
inline constexpr TRessourceTexte PS_AucuneJournalisation{
    "PS_AucuneJournalisation", "Aucune journalisation de la saturation du serveur"};
inline constexpr TRessourceTexte PS_AucuneProtectionUdp{
    "PS_AucuneProtectionUdp",
    "Aucune protection contre les tentatives de saturation du serveur (dénis de service)"};
inline constexpr TRessourceTexte PS_ProtectionIdentifiants{
    "PS_ProtectionIdentifiants", "Protection des identifiants et mot de passe des utilisateurs"};
// The three blocking texts grow stricter one figure at a time: 5 tries for 1 minute, then 3 tries
// for 1 minute, then 3 tries for 5 minutes. The parentheses let each follow
// PS_ProtectionIdentifiants as a detail.
inline constexpr TRessourceTexte PS_Blocage5Essais{"PS_Blocage5Essais",
                                                   "(1 minute de blocage après 5 essais)"};
inline constexpr TRessourceTexte PS_Blocage3Essais{"PS_Blocage3Essais",
                                                   "(1 minute de blocage après 3 essais)"};
inline constexpr TRessourceTexte PS_Blocage5Minutes{"PS_Blocage5Minutes",
                                                    "(5 minutes de blocage après 3 essais)"};
// The period is part of both the name and the sentence, so another interval needs another
// constant, as PS_Journalisation10 shows. The space ending the first literal keeps "des" and
// "dernières" apart.
inline constexpr TRessourceTexte PS_Journalisation30{
    "PS_Journalisation30", "Journalisation de la saturation du serveur et de la liste des "
                           "dernières connexions toutes les 30 minutes"};
inline constexpr TRessourceTexte PS_Journalisation10{
    "PS_Journalisation10", "Journalisation de la saturation du serveur et de la liste des "
                           "dernières connexions toutes les 10 minutes"};
// Quotes no figure; the thresholds per second appear only in PC_Rappel2 to PC_Rappel4.
inline constexpr TRessourceTexte PS_LimitationUdp{
    "PS_LimitationUdp", "Limitation du nombre de tentatives de connexion UDP par seconde"};

// ---- Connections panel ----
inline constexpr TRessourceTexte PC_Rafraichir{"PC_Rafraichir", "Rafraîchir"};
inline constexpr TRessourceTexte PC_AdressesConnectees{"PC_AdressesConnectees",
                                                       "Adresses IP connectées"};
inline constexpr TRessourceTexte PC_Debloquer{"PC_Debloquer", "Débloquer les IP suspendues"};
inline constexpr TRessourceTexte PC_DernieresSaturations{
    "PC_DernieresSaturations", "Dernières saturations du serveur sur le réseau local (1 heure)"};
// The suffix counts from 1, so 1 is disabled, 2 low, 3 medium and 4 high. A level numbered from 0
// would need 1 added to select its text. Disabled shows no threshold; the others drop from 200 to
// 100 to 50 connections per second, a lower threshold meaning a stricter level.
inline constexpr TRessourceTexte PC_Rappel1{"PC_Rappel1",
                                            "Rappel du niveau de sécurité : Désactivé"};
inline constexpr TRessourceTexte PC_Rappel2{
    "PC_Rappel2", "Rappel du niveau de sécurité : Faible (seuil de 200 connexions/seconde)"};
inline constexpr TRessourceTexte PC_Rappel3{
    "PC_Rappel3", "Rappel du niveau de sécurité : Moyen (seuil de 100 connexions/seconde)"};
inline constexpr TRessourceTexte PC_Rappel4{
    "PC_Rappel4", "Rappel du niveau de sécurité : Élevé (seuil de 50 connexions/seconde)"};
// The suffix of these three titles is the number of minutes covered. The title must match the span
// of the entries listed beneath it, or the list would claim a longer or shorter history than it
// shows.
inline constexpr TRessourceTexte PC_Dernieres60{"PC_Dernieres60",
                                                "Dernières connexions (60 dernières minutes)"};
inline constexpr TRessourceTexte PC_Dernieres30{"PC_Dernieres30",
                                                "Dernières connexions (30 dernières minutes)"};
inline constexpr TRessourceTexte PC_Dernieres10{"PC_Dernieres10",
                                                "Dernières connexions (10 dernières minutes)"};
inline constexpr TRessourceTexte PC_Heure{"PC_Heure", "Heure"};
// Short column text, paired with PC_AideIP, which spells it out. PC_Etat and PC_NbSuspensions have
// similar longer companions.
inline constexpr TRessourceTexte PC_IP{"PC_IP", "IP"};
inline constexpr TRessourceTexte PC_AideIP{"PC_AideIP", "Adresse IP"};
inline constexpr TRessourceTexte PC_Etat{"PC_Etat", "État"};
// Explains the letter S, which is the value of PC_Suspendu. If that letter changes, this
// explanation must change too.
inline constexpr TRessourceTexte PC_AideEtat{
    "PC_AideEtat",
    "S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur"};
inline constexpr TRessourceTexte PC_NbSuspensions{"PC_NbSuspensions", "Nb. sus."};
inline constexpr TRessourceTexte PC_AideNbSuspensions{"PC_AideNbSuspensions",
                                                      "Nombre de suspensions"};
inline constexpr TRessourceTexte PC_Suspendu{"PC_Suspendu", "S"};
inline constexpr TRessourceTexte PC_Date{"PC_Date", "Date"};

} // namespace ressources
