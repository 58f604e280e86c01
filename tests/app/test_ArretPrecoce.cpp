// A stop signal in the relay's first instants gives the same clean stop as a later one:
// status 0, and a settings file that still holds what it held.
//
// Before main, the dynamic loader spends milliseconds (tens on a loaded machine) in which no
// code of the program runs and a signal can only take its default action. The test closes
// that window as a launcher would: the relay starts with SIGTERM blocked, so that a signal
// sent at any delay waits for the program's own code, which must take it at once and stop
// cleanly, whatever its start-up is doing by then.
#include "ProcessusEssai.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace
{

class EarlyStop : public ::testing::TestWithParam<int>
{
};

TEST_P(EarlyStop, SigtermRightAtStartStopsCleanly)
{
    const int delaiMs = GetParam();
    // A few starts per delay: the step of the start-up the signal lands on varies.
    for (int essaiNumero = 0; essaiNumero < 3; ++essaiNumero) {
        QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        const QString relais = dossier.filePath("relais");
        const QString port = essai::PortLibre();
        essai::EcrireParametresRelais(relais, port);

        essai::TProcessus processus;
        processus.P->setProcessEnvironment(essai::EnvironnementRelais(relais));
        processus.P->setChildProcessModifier([] {
            sigset_t arret;
            sigemptyset(&arret);
            sigaddset(&arret, SIGTERM);
            sigprocmask(SIG_BLOCK, &arret, nullptr);
        });
        QElapsedTimer depuisDemarrage;
        depuisDemarrage.start();
        processus.P->start(QStringLiteral(ZEBRELAIS_EXE), {"-svc"});
        ASSERT_TRUE(processus.P->waitForStarted(10000));
        if (const qint64 reste = delaiMs - depuisDemarrage.elapsed(); reste > 0)
            QThread::msleep(quint64(reste));
        const int statut = processus.Terminer();
        EXPECT_EQ(statut, 0) << "SIGTERM at " << delaiMs << " ms, start " << essaiNumero
                             << " (-1: ended by the signal, -2: still running)\n"
                             << processus.Sortie();

        QFile parametres(relais + QStringLiteral("/zebrelais.xcfg"));
        ASSERT_TRUE(parametres.open(QIODevice::ReadOnly));
        EXPECT_TRUE(parametres.readAll().contains(("<PortTCP>" + port + "</PortTCP>").toUtf8()))
            << "the stop kept the settings";
    }
}

INSTANTIATE_TEST_SUITE_P(Delais, EarlyStop, ::testing::Values(0, 5, 10, 20, 100, 300),
                         [](const auto &aInfo) { return std::to_string(aInfo.param) + "ms"; });

} // namespace
