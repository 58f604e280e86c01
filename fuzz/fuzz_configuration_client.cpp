// libFuzzer target: arbitrary bytes as the relay client's "Client.cfg", in either layout
// (the version words of the header choose it), read into a client component and the known
// servers table as the relay reads it at start. The relay then saves it in the current
// layout, as it does when the client settings change, and the saved file must read back to
// the same settings.
#include "EnvironnementFuzz.h"
#include "settings/ConfigurationClient.h"
#include "settings/DossierParametres.h"
#include "settings/XiServeursIP.h"

#include <cstddef>
#include <cstdint>

namespace
{

// The relay client component reduced to what the file holds, with its defaults.
struct TClientFuzz : IClientRelaisConfigurable {
    QString PortUdp = QStringLiteral("55200");
    quint8 Mode = 0;
    QString Local = QStringLiteral("0");

    QString PortUdpServeur() const override { return PortUdp; }
    void DefinirPortUdpServeur(const QString &a) override { PortUdp = a; }
    quint8 ModeConnexion() const override { return Mode; }
    void DefinirModeConnexion(quint8 a) override { Mode = a; }
    QString PortLocal() const override { return Local; }
    void DefinirPortLocal(const QString &a) override { Local = a; }
    void InitialiserPorts() override { *this = TClientFuzz(); }
};

// Everything a read of the file sets.
struct TConfigurationLue {
    QString PortUdp;
    quint8 Mode;
    QString Local;
    quint8 OctetReserve;
    QList<TypeServeursIP> Serveurs; // in key order
    bool operator==(const TConfigurationLue &) const = default;
};

// Reads the file from a clean state: the table and the kept byte are process-wide.
TConfigurationLue Charger(TClientFuzz &aClient)
{
    RecreerServeursIP();
    parametres::DefinirOctetReserveClient(0);
    ChargerConfigurationClient(aClient);
    TConfigurationLue lue{
        aClient.PortUdp, aClient.Mode, aClient.Local, parametres::OctetReserveClient(), {}};
    for (const auto article : *ServeursIP().ParCle())
        lue.Serveurs.append(article.Enregistrement);
    return lue;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    fuzz::PreparerEnvironnement(aArgc, aArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    static const QString dossier = fuzz::Dossier("parametres");
    fuzz::ViderDossier(dossier);
    fuzz::EcrireFichier(
        parametres::FichierConfigurationClient(),
        QByteArray(reinterpret_cast<const char *>(aDonnees), static_cast<qsizetype>(aTaille)));

    TClientFuzz client;
    const TConfigurationLue lue = Charger(client);
    fuzz::Verifier(EnregistrerConfigurationClient(client));

    TClientFuzz relu;
    fuzz::Verifier(Charger(relu) == lue);
    return 0;
}
