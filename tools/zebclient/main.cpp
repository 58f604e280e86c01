// zebclient: logs in to a main server (or a relay) and exchanges demonstration orders; with
// --charge N, N clients in this one process measure orders per second and latency.
#include "Const_ZebClient.h"
#include "ExecutionClient.h"
#include "OptionsClient.h"
#include "commun/OrdresDemo.h"
#include "platform/SignauxArret.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "users/GestionBaseUtilisateurs.h"

#include <QCoreApplication>
#include <memory>

void RecenserClassesSerialisation();

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString erreur;
    const auto options = LireOptionsClient(application.arguments().mid(1),
                                           qEnvironmentVariable("ZEB_MOT_DE_PASSE"), erreur);
    if (!options) {
        EcrireLigne(stderr, erreur);
        EcrireLigne(stderr, TexteZebClient(TexteClient::Usage));
        return SortieOptions;
    }

    RecenserClassesSerialisation();
    RecenserOrdresDemo();
    const bool bavard = options->Charge == 0;
    TCommandeDiffuseeDemo::SurReception = [bavard](const TCommandeDiffuseeDemo &aCommande) {
        if (bavard)
            EcrireLigne(stdout, TexteZebClient(TexteClient::OrdreRecu)
                                    .arg(aCommande.Numero())
                                    .arg(aCommande.Texte()));
    };
    TMessageLibreDemo::SurReception = [bavard](const TMessageLibreDemo &aMessage) {
        if (bavard)
            EcrireLigne(stdout, TexteZebClient(TexteClient::MessageLibreRecu)
                                    .arg(aMessage.Emetteur(), aMessage.Texte()));
    };

    // The users base the login fetches is kept here, as in any client.
    auto base = std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Client);
    base->Charger();
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, base);

    TExecutionClient execution(*options);
    platform::InstallerSignauxArret([&execution](int) { execution.Arreter(); });
    const int code = execution.Executer().Code;
    platform::RetirerSignauxArret();
    for (const QUuid &g : {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs})
        TSingletonDictionnaireExtensions::SupprimerExtension(g);
    return code;
}
