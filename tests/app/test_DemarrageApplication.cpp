// The real application's start-up, in process: what the two positional parameters choose, and
// the interlocutors under which the remote-invocation layer finds the main server.
#include "ApplicationRelais.h"
#include "orders/I_Interlocuteur.h"
#include "platform/BoucleEvenements.h"
#include "relay/I_PersonnalisationRelais.h"
#include "settings/I_InformationsConnexion.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// The relay as it starts with a main server's address and port on its command line; it
// notes what the start-up left and ends its loop at once.
class TApplicationDeuxParametres : public TApplicationRelaisZeb
{
public:
    quint8 EtatApresLancement = 0xFF;
    QString Adresse, Port;
    QList<qint32> InterlocuteursServeur;

protected:
    QStringList ParametresPositionnels() const override
    {
        return {QStringLiteral("192.0.2.7"), QStringLiteral("49999")};
    }
    void LancerApplication() override
    {
        TApplicationRelaisZeb::LancerApplication();
        EtatApresLancement = Sequence()->Etat();
        const auto informations = TSingletonDictionnaireExtensions::Obtenir<IInformationsConnexion>(
            guids::IInformationsConnexion);
        Adresse = informations->Adresse();
        Port = informations->Port();
        const auto gestionnaire =
            TSingletonDictionnaireExtensions::Obtenir<IGestionnaireInterlocuteurs>(
                guids::IGestionnaireInterlocuteurs);
        for (const qint32 ident : {0, 2, 4, 8, 16})
            if (std::dynamic_pointer_cast<IInterlocuteurServeur>(
                    gestionnaire->Interlocuteur(ident)))
                InterlocuteursServeur << ident;
        QTimer::singleShot(0, [] { Terminer(); });
    }
};
} // namespace

TEST(ApplicationStart, TwoParametersChooseTheMainServer)
{
    platform::TBoucleEvenements::Instance().Reinitialiser();
    TApplicationDeuxParametres application;
    application.Executer();
    EXPECT_EQ(application.EtatApresLancement, EtatServeurChoisi);
    EXPECT_EQ(application.Adresse, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(application.Port, QStringLiteral("49999"));
    EXPECT_EQ(application.InterlocuteursServeur, (QList<qint32>{2, 4, 8, 16}));
}
