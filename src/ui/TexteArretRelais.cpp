/*
 * CompterConnectes reduces the list of clients to two counts, and TexteConfirmationArret turns
 * those counts into the question to ask. The second needs nothing but the counts, so it can be
 * used without a client list.
 */
#include "ui/TexteArretRelais.h"

#include "transport/XiClientConnecte.h"
#include "ui/Const_Fenetres.h"

TypeComptesConnectes CompterConnectes(const TXiClientConnecte *aClients)
{
    TypeComptesConnectes comptes;
    // A null list counts as nobody connected, which later gives an empty text.
    if (!aClients)
        return comptes;
    // Asked once when the administrator stops the relay, not per event.
    for (const auto &article : *aClients->IndexCreation()) {
        // Connections of other kinds are left out of both counts, so they alone do not lead to a
        // confirmation.
        if (article.Enregistrement.GenreClient == GP_Client)
            ++comptes.Utilisateurs;
        else if (article.Enregistrement.GenreClient == GP_ServeurHttp)
            ++comptes.ServeursWeb;
    }
    return comptes;
}

QString TexteConfirmationArret(const TypeComptesConnectes &aComptes)
{
    const QString finLigne = QStringLiteral("\r\n");
    QString texte;
    // The singular is a complete text of its own; the plural is preceded by the number. Three
    // users and no web server give one line starting with "3 ", then the question.
    if (aComptes.Utilisateurs == 1)
        texte +=
            platform::Texte(ressources::FE_UnUtilisateurConnecte) + QLatin1Char('.') + finLigne;
    else if (aComptes.Utilisateurs > 1)
        texte += QString::number(aComptes.Utilisateurs) + QLatin1Char(' ') +
                 platform::Texte(ressources::FE_UtilisateursSontConnectes) + QLatin1Char('.') +
                 finLigne;
    if (aComptes.ServeursWeb == 1)
        texte += platform::Texte(ressources::FE_BasePublieeInternet) + finLigne;
    else if (aComptes.ServeursWeb > 1)
        texte += QString::number(aComptes.ServeursWeb) + QLatin1Char(' ') +
                 platform::Texte(ressources::FE_ServeursNetConnectes) + QLatin1Char('.') + finLigne;
    if (!texte.isEmpty())
        texte += platform::Texte(ressources::FE_ConfirmerArret);
    return texte;
}
