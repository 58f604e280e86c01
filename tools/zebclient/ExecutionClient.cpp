#include "ExecutionClient.h"

#include "Const_ZebClient.h"
#include "Statistiques.h"
#include "commun/InterlocuteursDemo.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

void EcrireLigne(FILE *aFlux, const QString &aLigne)
{
    std::fputs(aLigne.toUtf8().constData(), aFlux);
    std::fputc('\n', aFlux);
    std::fflush(aFlux);
}

namespace
{
int CodeDeFin(TClientDemo::Fin aFin)
{
    switch (aFin) {
    case TClientDemo::Fin::Succes:
        return SortieSucces;
    case TClientDemo::Fin::ServeurIntrouvable:
        return SortieServeurIntrouvable;
    case TClientDemo::Fin::LoginRefuse:
        return SortieLoginRefuse;
    case TClientDemo::Fin::ConnexionPerdue:
        return SortieConnexionPerdue;
    case TClientDemo::Fin::EchoIncorrect:
        return SortieEchoIncorrect;
    case TClientDemo::Fin::DeconnecteParServeur:
        return SortieDeconnecte;
    }
    return SortieConnexionPerdue;
}
} // namespace

TResultatExecution TExecutionClient::Executer()
{
    const int nombreClients = FOptions.Charge > 0 ? FOptions.Charge : 1;
    const bool bavard = FOptions.Charge == 0;
    for (int i = 1; i <= nombreClients; ++i) {
        auto client = std::make_unique<TClientDemo>(i, FOptions, bavard);
        client->SurFin = [this](TClientDemo &, TClientDemo::Fin aFin, const QString &aTexte) {
            Fin(aFin, aTexte);
        };
        FClients.push_back(std::move(client));
    }
    // What the server pushes comes through its interlocutors (commands and messages 2,
    // users-base changes 8): it runs here, on behalf of the first client.
    auto interlocuteurs = std::make_shared<TGestionnaireInterlocuteurs>();
    AjouterInterlocuteursServeurPrincipal(*interlocuteurs, FClients[0].get());
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                       interlocuteurs);
    // The first client finds the server; the others connect where it connected, one after
    // the other, each once the previous one is logged in: a login fetches the users base on
    // a nested loop, and overlapping logins nest those loops in each other until one of them
    // gives up (and a login storm would meet the server's cap on waiting logins). Every
    // client waits after its login; once all are logged in they start together, and the
    // measured window opens.
    for (auto &client : FClients)
        client->DefinirDepartCommun(true);
    auto logue = [this](TClientDemo &) {
        ++FLogues;
        DemarrerSuivant();
        if (FLogues < int(FClients.size()))
            return;
        if (FOptions.FichierDepart.isEmpty())
            return Partir();
        EcrireLigne(stdout, TexteZebClient(TexteClient::ClientsPrets)
                                .arg(FClients.size())
                                .arg(FOptions.FichierDepart));
        // Polled each millisecond: processes started together then open their windows within
        // a millisecond of each other.
        FAttenteDepart.setInterval(1);
        QObject::connect(&FAttenteDepart, &QTimer::timeout, [this] {
            if (!QFileInfo::exists(FOptions.FichierDepart))
                return;
            FAttenteDepart.stop();
            Partir();
        });
        FAttenteDepart.start();
    };
    FClients[0]->SurLoginAccepte = [this, logue](TClientDemo &aPremier) {
        FAdresse = aPremier.AdresseIpServeur();
        FPort = quint16(aPremier.GetPortTcpServeur().toUInt());
        logue(aPremier);
    };
    for (size_t i = 1; i < FClients.size(); ++i)
        FClients[i]->SurLoginAccepte = logue;
    FClients[0]->Demarrer(FOptions.Adresse, FOptions.PortTcp);

    FDelai.setSingleShot(true);
    QObject::connect(&FDelai, &QTimer::timeout, [this] {
        if (FAttenteDepart.isActive())
            return Echouer(SortieDepartAbsent,
                           TexteZebClient(TexteClient::DepartAbsent).arg(FOptions.FichierDepart));
        const bool introuvable = !FClients[0]->ConnecteEnTcp();
        Echouer(introuvable ? SortieServeurIntrouvable : SortieConnexionPerdue,
                TexteZebClient(introuvable ? TexteClient::ServeurIntrouvable
                                           : TexteClient::ConnexionPerdue));
    });
    FDelai.start((FOptions.DelaiMaxSecondes + FOptions.DureeSecondes) * 1000);
    if (FCode < 0)
        FBoucle.exec();
    FDelai.stop();
    FAttenteDepart.stop();

    TResultatExecution resultat = Resumer();
    // Every connection closes before the sessions go.
    for (auto &client : FClients) {
        client->SurFin = nullptr;
        client->Desactiver(MDA_Aucun, {}, true);
    }
    FClients.clear();
    TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionnaireInterlocuteurs);
    return resultat;
}

void TExecutionClient::Partir()
{
    FDebutNs = TClientDemo::MaintenantNs();
    FCpuClientDebut = TempsCpuProcessusUs(int(getpid()));
    if (FOptions.ProcessusMesure > 0)
        FCpuDebut = TempsCpuProcessusUs(FOptions.ProcessusMesure);
    for (auto &client : FClients)
        client->Partir();
}

void TExecutionClient::DemarrerSuivant()
{
    if (FDemarres < FClients.size())
        FClients[FDemarres++]->Demarrer(FAdresse, FPort);
}

void TExecutionClient::Fin(TClientDemo::Fin aFin, const QString &aTexte)
{
    if (aFin != TClientDemo::Fin::Succes) {
        Echouer(CodeDeFin(aFin), aTexte);
        return;
    }
    // The window closes when the first client is done: until then every client has a
    // request in flight, so the load is the same from start to end.
    if (FFinNs == 0) {
        FFinNs = TClientDemo::MaintenantNs();
        FCpuClientFin = TempsCpuProcessusUs(int(getpid()));
        if (FOptions.ProcessusMesure > 0)
            FCpuFin = TempsCpuProcessusUs(FOptions.ProcessusMesure);
    }
    if (++FTermines == int(FClients.size()) && FCode < 0) {
        if (FOptions.Attendre && !FAttenteEnCours) {
            // Until a stop signal or a disconnection, however long.
            FAttenteEnCours = true;
            FDelai.stop();
            EcrireLigne(stdout, TexteZebClient(TexteClient::AttenteArret));
            return;
        }
        if (FOptions.DureeSecondes > 0 && !FAttenteEnCours) {
            // Pushed orders and messages are printed as they come; a lost connection during
            // this time still counts as a failure.
            FAttenteEnCours = true;
            EcrireLigne(stdout, TexteZebClient(TexteClient::Attente).arg(FOptions.DureeSecondes));
            QTimer::singleShot(FOptions.DureeSecondes * 1000, &FBoucle, [this] {
                if (FCode < 0) {
                    FCode = SortieSucces;
                    FBoucle.quit();
                }
            });
            return;
        }
        FCode = SortieSucces;
        FBoucle.quit();
    }
}

void TExecutionClient::Arreter()
{
    EcrireLigne(stdout, TexteZebClient(TexteClient::SignalArret));
    if (FCode >= 0)
        return;
    // Stopped while waiting after every echo: that run went well.
    FCode = FAttenteEnCours ? SortieSucces : SortieConnexionPerdue;
    FBoucle.quit();
}

void TExecutionClient::Echouer(int aCode, const QString &aTexte)
{
    if (FCode >= 0)
        return;
    FCode = aCode;
    EcrireLigne(stderr, aTexte);
    FBoucle.quit();
}

TResultatExecution TExecutionClient::Resumer()
{
    TResultatExecution r;
    r.Code = FCode;
    r.Clients = int(FClients.size());
    std::vector<std::vector<TReponseMesuree>> parClient;
    qint64 total = 0;
    for (const auto &client : FClients) {
        parClient.push_back(client->Reponses());
        total += qint64(parClient.back().size());
    }
    // Only the replies inside the window count: the ones after it came with fewer clients
    // still sending.
    r.Mesure = MesurerFenetre(parClient, FDebutNs, FFinNs);
    const TMesureFenetre &m = r.Mesure;
    if (FCode != SortieSucces)
        return r;
    EcrireLigne(stdout, TexteZebClient(TexteClient::Termine).arg(total));
    if (FOptions.Charge > 0) {
        EcrireLigne(stdout, TexteZebClient(TexteClient::ResultatCharge)
                                .arg(r.Clients)
                                .arg(m.Reponses)
                                .arg(m.Secondes, 0, 'f', 3)
                                .arg(m.OrdresParSeconde, 0, 'f', 0));
        EcrireLigne(stdout, TexteZebClient(TexteClient::Latences).arg(m.P50).arg(m.P99).arg(m.Max));
        if (FCpuClientDebut && FCpuClientFin && m.Reponses > 0 && m.Secondes > 0) {
            const qint64 cpu = *FCpuClientFin - *FCpuClientDebut;
            EcrireLigne(stdout, TexteZebClient(TexteClient::CpuClient)
                                    .arg(double(cpu) / double(m.Reponses), 0, 'f', 1)
                                    .arg(double(cpu) / (m.Secondes * 1e4), 0, 'f', 0));
        }
        if (FCpuDebut && FCpuFin && m.Reponses > 0) {
            const qint64 cpu = *FCpuFin - *FCpuDebut;
            EcrireLigne(stdout, TexteZebClient(TexteClient::CpuProcessus)
                                    .arg(FOptions.ProcessusMesure)
                                    .arg(double(cpu) / double(m.Reponses), 0, 'f', 1)
                                    .arg(cpu)
                                    .arg(m.Reponses));
        }
    }
    return r;
}
