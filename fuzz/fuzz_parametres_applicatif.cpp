// libFuzzer target: arbitrary bytes as the application parameters document ("<program>.xcfg"),
// read as the relay reads it at start: the document, the server connection parameters, and
// the security parameters element with its text, applied to a black-listing object and a
// presence limiter the way the relay server module applies them (a text that cannot be read
// falls back to the default text). The relay then saves the document, as at its stop, and
// what it saved must read back whole: a saved file is never set aside as unreadable, and it
// gives the same settings, but for the texts made only of blanks, which a document read
// drops (so an entry of the clients to contact that has one is skipped).
#include "EnvironnementFuzz.h"
#include "security/BlackListageClientServeur.h"
#include "security/LimitationDemandeDePresence.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"

#include <cstddef>
#include <cstdint>

namespace
{

// The relay server's stored settings, with the module's defaults.
struct TServeurFuzz : IParametresServeurStockables {
    bool Morts = false;
    bool Udp = true;
    QString PortUdp = QStringLiteral("55300");
    QString PortTcp = QStringLiteral("49600");
    QList<TypeParametresClientAContacter> Clients;

    bool DeconnecterClientsMorts() const override { return Morts; }
    void DefinirDeconnecterClientsMorts(bool a) override { Morts = a; }
    bool ActiverUDP() const override { return Udp; }
    void DefinirActiverUDP(bool a) override { Udp = a; }
    QString PortLocalUDP() const override { return PortUdp; }
    void DefinirPortLocalUDP(const QString &a) override { PortUdp = a; }
    QString PortLocalTCP() const override { return PortTcp; }
    void DefinirPortLocalTCP(const QString &a) override { PortTcp = a; }
    QList<TypeParametresClientAContacter> ClientsAContacter() const override { return Clients; }
    void AjouterClientAContacter(const TypeParametresClientAContacter &a) override
    {
        Clients.append(a);
    }
    bool operator==(const TServeurFuzz &b) const
    {
        return Morts == b.Morts && Udp == b.Udp && PortUdp == b.PortUdp && PortTcp == b.PortTcp &&
               Clients == b.Clients;
    }
};

// What the security parameters object keeps of the document.
struct TSecuriteLue {
    QString Texte;
    bool PasDeBlacklistage;
    bool Machine;
    bool operator==(const TSecuriteLue &) const = default;
};

// Whether a text is only XML blanks (or empty): the reading of a document drops such a text.
bool Blanc(const QString &aTexte)
{
    for (const QChar c : aTexte)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

// The settings a saved document gives when it is read again.
TServeurFuzz ApresRelecture(const TServeurFuzz &aServeur)
{
    const TServeurFuzz defaut;
    TServeurFuzz attendu = aServeur;
    if (Blanc(attendu.PortUdp))
        attendu.PortUdp = defaut.PortUdp;
    if (Blanc(attendu.PortTcp))
        attendu.PortTcp = defaut.PortTcp;
    attendu.Clients.removeIf([](const TypeParametresClientAContacter &aClient) {
        return Blanc(aClient.Adresse) || Blanc(aClient.Port) || Blanc(aClient.Nom);
    });
    return attendu;
}

TSecuriteLue ApresRelecture(TSecuriteLue aSecurite)
{
    if (Blanc(aSecurite.Texte))
        aSecurite.Texte.clear();
    return aSecurite;
}

TServeurFuzz LireServeur(const std::shared_ptr<TPersistanceParametresApplicatif> &aDocument)
{
    TServeurFuzz serveur;
    TStockageParametresConnexionServeur(aDocument).Charger(serveur);
    return serveur;
}

// The start of the relay server module: the security parameters read, plugged into the
// server's black-listing and presence limiter, then applied.
TSecuriteLue AppliquerSecurite(const std::shared_ptr<TPersistanceParametresApplicatif> &aDocument)
{
    TClassBlackListageClientServeur blackListage;
    TClassLimitationDemandeDePresence limitation;
    TParametreSecuriteClientServeur securite(aDocument);
    securite.Brancher(&blackListage, &limitation);
    try {
        securite.ChargerEtAppliquer();
    } catch (const EConversionEntier &) {
        securite.AppliquerParametres(TexteParametresSecuriteParDefaut());
    }
    securite.ActualiserJournalisation();
    // What the security window shows, built from the applied lists.
    securite.ChainePourAffichage();
    blackListage.ProduireChainePourAffichageHTMLBlackListIP();
    securite.Brancher(nullptr, nullptr);
    return {securite.ParametresEnTexte(), securite.GetModePasDeBlacklistage(),
            securite.GetModeMachine()};
}

// The security settings as a fresh object reads them, without applying them.
TSecuriteLue LireSecurite(const std::shared_ptr<TPersistanceParametresApplicatif> &aDocument)
{
    TParametreSecuriteClientServeur securite(aDocument);
    return {securite.ParametresEnTexte(), securite.GetModePasDeBlacklistage(),
            securite.GetModeMachine()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    fuzz::PreparerEnvironnement(aArgc, aArgv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    static const QString dossier = fuzz::Dossier("parametres");
    static const QString fichier = QDir(dossier).filePath(QStringLiteral("zebrelais.xcfg"));
    fuzz::ViderDossier(dossier);
    fuzz::EcrireFichier(fichier, QByteArray(reinterpret_cast<const char *>(aDonnees),
                                            static_cast<qsizetype>(aTaille)));

    auto document = std::make_shared<TPersistanceParametresApplicatif>(fichier);
    TServeurFuzz serveur = LireServeur(document);
    const TSecuriteLue securite = AppliquerSecurite(document);
    TStockageParametresConnexionServeur(document).Enregistrer(serveur);

    auto relu = std::make_shared<TPersistanceParametresApplicatif>(fichier);
    fuzz::Verifier(relu->DerniereSauvegarde().isEmpty());
    fuzz::Verifier(LireServeur(relu) == ApresRelecture(serveur));
    fuzz::Verifier(LireSecurite(relu) == ApresRelecture(securite));
    return 0;
}
