/*
 * Keeps a table of pending requests, each with its time and the reception count at that moment.
 * NoterDemande fills it and starts the timer; each Verifier pass forgets settled requests, gathers
 * the overdue ones, then either gives up the main server or drops the late clients one by one.
 * Comparing the stored count with the current one tells a silent server from one that merely left
 * some requests unanswered.
 */
#include "relay/SurveillanceAppariements.h"

#include "core/FormatTexte.h"
#include "platform/Horloge.h"
#include "relay/Const_Relais.h"
#include "relay/OvClientRelais.h"
#include "relay/OvServeurRelais.h"
#include "session/JournalSession.h"
#include "transport/CommunicationTcpServeur.h"

#include <QLocale>

namespace
{
// Takes a duration in days and rounds it to whole milliseconds before dividing, so a delay of 1500
// ms reads "1,5" with the French decimal comma.
QString Secondes(double aJours)
{
    return QLocale(QLocale::French).toString(qRound64(aJours / platform::UneMilliseconde) / 1000.0);
}
} // namespace

TSurveillanceAppariements::TSurveillanceAppariements(TOvServeurRelais &aServeur)
    : FServeur(aServeur)
{
    FMinuterie.setInterval(qMin(1000, FDelaiMs / 2));
    connect(&FMinuterie, &QTimer::timeout, this, [this] { Verifier(); });
}

void TSurveillanceAppariements::DefinirDelai(int aMs)
{
    FDelaiMs = qMax(1, aMs);
    // Checks run at half the delay, at most one second apart: 500 ms gives 250, 20000 gives 1000.
    // The floor of 1 matters for a delay of 1, whose half is 0, an interval that would fire on
    // every pass of the event loop.
    FMinuterie.setInterval(qMax(1, qMin(1000, FDelaiMs / 2)));
}

void TSurveillanceAppariements::NoterDemande(qint32 aIdentConnexion)
{
    // A second request for the same ident replaces the first, and its wait starts afresh.
    FDemandes.insert(aIdentConnexion, {platform::Maintenant(), ReceptionsDuServeurPrincipal()});
    // Starting a running timer would restart its interval, so a steady flow of requests could keep
    // postponing the check.
    if (!FMinuterie.isActive())
        FMinuterie.start();
}

void TSurveillanceAppariements::Verifier()
{
    const double maintenant = platform::Maintenant();
    const double delai = FDelaiMs * platform::UneMilliseconde;
    QList<qint32> enRetard;
    // Starts at the present time, so the first overdue request found always takes its place.
    TDemande plusAncienne{maintenant, 0};
    for (auto it = FDemandes.begin(); it != FDemandes.end();) {
        TypeClientIP client;
        // Answered, or the record went: nothing to watch any more.
        if (!FServeur.LireClientConnecte(it.key(), client) || client.ConnexionPrete) {
            // erase already gives the next position, hence the continue past the increment.
            it = FDemandes.erase(it);
            continue;
        }
        if (maintenant - it.value().Heure >= delai) {
            enRetard << it.key();
            if (it.value().Heure <= plusAncienne.Heure)
                plusAncienne = it.value();
        }
        ++it;
    }
    if (FDemandes.isEmpty())
        FMinuterie.stop();
    if (enRetard.isEmpty())
        return;
    // If the oldest overdue request was noted at count 40 and the count is still 40, the server is
    // given up; at 41 only the late clients are dropped.
    TOvClientRelais *clientRelais = FServeur.ClientRelais();
    // Nothing at all came from the main server since the oldest overdue request.
    if (clientRelais && clientRelais->TcpActif() &&
        ReceptionsDuServeurPrincipal() == plusAncienne.Receptions) {
        AbandonnerServeurPrincipal(maintenant - plusAncienne.Heure);
        return;
    }
    // Walks the separate list because CongedierClient removes entries from FDemandes.
    for (const qint32 ident : enRetard)
        CongedierClient(ident);
}

quint64 TSurveillanceAppariements::ReceptionsDuServeurPrincipal() const
{
    const TOvClientRelais *client = FServeur.ClientRelais();
    return client ? client->CommunicationTcp()->Receptions() : 0;
}

void TSurveillanceAppariements::AbandonnerServeurPrincipal(double aDepuis)
{
    FDemandes.clear();
    FMinuterie.stop();
    JournaliserAnomalieBase(
        QString(),
        FormaterTexte(platform::Texte(ressources::TR_ServeurPrincipalMuet), {Secondes(aDepuis)}));
    // Its deactivation stops the server half too: every outside client is told.
    FServeur.ClientRelais()->CommunicationTcp()->Desactiver(MDA_Aucun, true);
}

void TSurveillanceAppariements::CongedierClient(qint32 aIdentConnexion)
{
    // Removed first, so the request is forgotten even when the client's record is no longer found.
    FDemandes.remove(aIdentConnexion);
    TCommunicationTcpServeur *tcp = FServeur.CommunicationTcpServeur();
    const quint32 cle = tcp->ClientsConnectes()->ChercherParIdent(aIdentConnexion);
    TypeClientIP client;
    if (cle == 0 || !tcp->ClientsConnectes()->Lire(cle, client))
        return;
    JournaliserAnomalieBase(QString(),
                            FormaterTexte(platform::Texte(ressources::TR_AppariementSansReponse),
                                          {client.Adresse.AdresseTexte(),
                                           Secondes(FDelaiMs * platform::UneMilliseconde)}));
    // Ready again so that its socket's closure removes it; a late answer from the main server
    // finds nobody and is given back at once.
    client.ConnexionPrete = true;
    // The flag was set on a local record, so it must be written back before the disconnection.
    tcp->ClientsConnectes()->Modifier(cle, client);
    tcp->DeconnecterClient(cle, MDA_ArretFonctionServeur, 0);
}
