#pragma once
// Texts of the event journal.
#include "platform/Ressources.h"

#include <QString>

// Category names: identifiers stored with every entry and matched by the filters and the
// system journal's numbering. They are never translated: a language module may change the
// label a category is shown under (the JE_ texts below), never its name.
namespace categories_journal
{
inline const QString Interne = QStringLiteral("Interne");
inline const QString Base = QStringLiteral("Base");
inline const QString Securite = QStringLiteral("Sécurité");
inline const QString Divers = QStringLiteral("Divers");
inline const QString Archivage = QStringLiteral("Archivage");
inline const QString Sauvegarde = QStringLiteral("Sauvegarde");
inline const QString Analyse = QStringLiteral("Analyse");
inline const QString TacheDeFond = QStringLiteral("TacheDeFond");
inline const QString AntiVirus = QStringLiteral("AntiVirus");
inline const QString Export = QStringLiteral("Export");
} // namespace categories_journal

namespace ressources
{

// Kinds of event.
inline constexpr TRessourceTexte JE_Informations{"JE_Informations", "Informations"};
inline constexpr TRessourceTexte JE_Avertissement{"JE_Avertissement", "Avertissement"};
inline constexpr TRessourceTexte JE_Anomalie{"JE_Anomalie", "Anomalie"};
inline constexpr TRessourceTexte JE_SuccesSecurite{"JE_SuccesSecurite", "SuccesSecurite"};
inline constexpr TRessourceTexte JE_EchecSecurite{"JE_EchecSecurite", "EchecSecurite"};

// The labels the relay's two categories are shown under.
inline constexpr TRessourceTexte JE_Base{"JE_Base", "Base"};
inline constexpr TRessourceTexte JE_Securite{"JE_Securite", "Sécurité"};

// Rotation of the HTML journal.
inline constexpr TRessourceTexte JE_TailleMaximaleAtteinte{"JE_TailleMaximaleAtteinte",
                                                           "Taille maximale atteinte"};
inline constexpr TRessourceTexte JE_SauvegardeDansLeFichier{"JE_SauvegardeDansLeFichier",
                                                            "Sauvegarde dans le fichier : "};

// An HTML journal that cannot be written (placeholders: the file, the reason).
inline constexpr TRessourceTexte JE_JournalInaccessible{
    "JE_JournalInaccessible",
    "Impossible d'écrire dans le journal d'évènements \"%s\" : %s. Les évènements suivants n'y "
    "seront pas enregistrés tant qu'il restera inaccessible."};

// The HTML page.
inline constexpr TRessourceTexte JE_ChoisissezLesFiltres{
    "JE_ChoisissezLesFiltres",
    "Choisissez les filtres à appliquer sur les évènements du journal :"};
inline constexpr TRessourceTexte JE_ListeDesEvenements{
    "JE_ListeDesEvenements", "Liste des évènements correspondants aux filtres appliqués :"};
inline constexpr TRessourceTexte JE_ActiverJavascript{
    "JE_ActiverJavascript",
    "Pour afficher le journal d'évènements vous devez activer le Javascript."};

} // namespace ressources
