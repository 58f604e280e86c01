#pragma once
// Texts of the serialization layer and of the order objects.
#include "platform/Ressources.h"

#include <QVariant>
#include <initializer_list>

namespace ressources
{

inline constexpr TRessourceTexte ErreurLectureFlux{"ErreurLectureFlux",
                                                   "Erreur de lecture du flux"};
inline constexpr TRessourceTexte ErreurEcritureFlux{"ErreurEcritureFlux",
                                                    "Erreur d'écriture dans le flux"};
inline constexpr TRessourceTexte TypeDonneeNonGere{
    "TypeDonneeNonGere", "%s.Write () ne sait pas écrire une donnée de type %s"};
inline constexpr TRessourceTexte TableauSansInfoType{
    "TableauSansInfoType",
    "Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution"};
inline constexpr TRessourceTexte MetaInfoManquante{
    "MetaInfoManquante", "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes."};
inline constexpr TRessourceTexte ListeProxiesNonRecensee{"ListeProxiesNonRecensee",
                                                         "Liste proxies non recensée %s"};
inline constexpr TRessourceTexte ObjetPasOrdreReseau{
    "ObjetPasOrdreReseau", "L'objet de classe %s n'est pas un TOrdreReseau"};
inline constexpr TRessourceTexte ValeurHexadecimaleIncorrecte{"ValeurHexadecimaleIncorrecte",
                                                              "Valeur héxadécimale incorrecte"};
inline constexpr TRessourceTexte DecalageTable{"DecalageTable", "décalage"};
inline constexpr TRessourceTexte DecalageNombreArticles{"DecalageNombreArticles",
                                                        "décalage entre nombre d'articles"};
// An order handed to a sending behaviour without any party to send it to.
inline constexpr TRessourceTexte OrdreSansInterlocuteur{"OrdreSansInterlocuteur",
                                                        "L'ordre %s n'a pas d'interlocuteur"};
inline constexpr TRessourceTexte ErreurReseauPerteConnexion{
    "ErreurReseauPerteConnexion", "Erreur réseau : probablement dûe à une perte de connexion"};
// A remote invocation that names no service published here.
inline constexpr TRessourceTexte ServiceInvocableInconnu{"ServiceInvocableInconnu",
                                                         "Service %s non disponible"};

// A users-base order executed where no users base is published.
inline constexpr TRessourceTexte BaseUtilisateursIndisponible{
    "BaseUtilisateursIndisponible", "Base des utilisateurs non disponible"};

} // namespace ressources

// The resource text with its format placeholders replaced by the arguments.
QString TexteFormate(const TRessourceTexte &ressource, std::initializer_list<QVariant> arguments);
