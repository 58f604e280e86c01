#pragma once
// Constants and texts of the users base.
#include "platform/Ressources.h"

namespace ressources
{

inline constexpr TRessourceTexte ErreurConversionDeserialisation{
    "ErreurConversionDeserialisation", "Erreur conversion déserialisation %s"};
inline constexpr TRessourceTexte ErreurConversionSerialisation{
    "ErreurConversionSerialisation", "Erreur conversion sérialisation %s"};
inline constexpr TRessourceTexte ArticleInexistant{"ArticleInexistant", "Article inexistant %s"};
inline constexpr TRessourceTexte ArticleNumero{"ArticleNumero", "%s - Numero = %d"};

// Refused changes of a users-base table (%s: the table's class name, %d: article number).
inline constexpr TRessourceTexte CreationImpossible{"CreationImpossible",
                                                    "Création impossible dans la table %s"};
inline constexpr TRessourceTexte ModificationImpossible{
    "ModificationImpossible", "Modification impossible dans la table %s - Numero = %d"};
inline constexpr TRessourceTexte ReferencementArticleSurSuppression{
    "ReferencementArticleSurSuppression",
    "Suppression impossible : l'article %d de la table %s est référencé par la table %s"};

} // namespace ressources

// Texts that stand for an empty password in a stored record: exactly 12 characters, lower
// case included, so that no password set from text (always upper-cased) can equal it.
inline constexpr const char16_t MarqueurMotDePasseVide[] = u"<<mdp.vide>>";

// Class names of the four tables, as the transfer and the error texts name them.
inline constexpr const char *NomTableUtilisateurs = "TXiUtilisateur";
inline constexpr const char *NomTableGroupesUtilisateurs = "TXiGroupeUtilisateurs";
inline constexpr const char *NomTableProfilsServeurs = "TXiProfilServeur";
inline constexpr const char *NomTableAffectationsUtilisateurs = "TXiAffectationUtilisateur";

// The product code of the relay's users base.
inline constexpr const char *ProduitZEB = "ZEB";
