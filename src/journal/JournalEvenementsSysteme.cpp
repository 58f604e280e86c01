/*
 * Turns each journal event into one system log message with a severity and a category number. The
 * constructor numbers the built-in categories, AjouterCategorie carries on with the same counter,
 * and Ecrire looks the number up by the category text it receives.
 */
#include "journal/JournalEvenementsSysteme.h"

#include "journal/Const_JournalEvenements.h"

TJournalEvenementsWindows::TJournalEvenementsWindows()
{
    namespace c = categories_journal;
    // Numbers follow the order of this list from 1 to 8, so Export gets 8; 0 is left for
    // NumeroCategorie to return for an unknown name. Reordering the list renumbers the events.
    for (const QString &categorie : {c::Divers, c::Base, c::Archivage, c::Sauvegarde, c::Analyse,
                                     c::TacheDeFond, c::AntiVirus, c::Export})
        FNumeros.insert(categorie, ++FNombreNumeros);
}

void TJournalEvenementsWindows::Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                                       const QString &ATitre, const QString &AMessage, quint32)
{
    // The type arrives as display text and is compared with the resource strings; a text that
    // matches none of the four is logged as an error.
    TypeEvenementSysteme type = TypeEvenementSysteme::Erreur;
    if (ATypeEvenement == platform::Texte(ressources::JE_Informations))
        type = TypeEvenementSysteme::Information;
    else if (ATypeEvenement == platform::Texte(ressources::JE_Avertissement))
        type = TypeEvenementSysteme::Avertissement;
    else if (ATypeEvenement == platform::Texte(ressources::JE_SuccesSecurite))
        type = TypeEvenementSysteme::SuccesAudit;
    else if (ATypeEvenement == platform::Texte(ressources::JE_EchecSecurite))
        type = TypeEvenementSysteme::EchecAudit;
    const QString crlf = QStringLiteral("\r\n");
    FLogger.LogMessage(ACategorie + crlf + ATitre + crlf + AMessage + crlf, type,
                       NumeroCategorie(ACategorie), 0);
}

void TJournalEvenementsWindows::AjouterCategorie(const QString &AIdent, const QString &ANom,
                                                 const QString &, bool, quint32, quint32)
{
    if (ANom.isEmpty() || FNumeros.contains(AIdent))
        return;
    FNumeros.insert(ANom, ++FNombreNumeros);
}
