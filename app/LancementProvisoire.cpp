/*
 * Reads the launch options, then drives the relay through callbacks on the event loop. Demarrer
 * connects the client half, its host record leads to Identifier, and an accepted login leads to
 * OuvrirServeur, which lets outside clients in. Refused logins, lost connections and a failed
 * listen end in Echouer, which records one exit code and ends the application. FArrete is shared
 * by these steps: once it is set, a late callback neither opens the server nor changes the code.
 * The application class owns the launch and keeps its exit code after destroying it.
 */
#include "LancementProvisoire.h"

#include "Const_Application.h"
#include "relay/OvClientRelais.h"
#include "relay/OvServeurRelais.h"
#include "security/BlackListageClientServeur.h"
#include "transport/CommunicationTcpServeur.h"
#include "users/ChiffrementLogin.h"

#include <QTimer>
#include <cstdio>

namespace
{

constexpr quint32 LIMITE_BLACKLISTAGE_PROVISOIRE = 1000000;

// Flushes after each line so that a program reading the output through a pipe sees progress at
// once.
void Ecrire(FILE *aFlux, const QString &aLigne)
{
    std::fputs(aLigne.toUtf8().constData(), aFlux);
    std::fputc('\n', aFlux);
    std::fflush(aFlux);
}

// The client half, reporting the loss of its own TCP side.
class TClientRelaisLancement : public TOvClientRelais
{
public:
    // Receives the server's version as it was before the loss cleared it.
    std::function<void(const TypeVersion &)> SurDesactivation;

    // The callback runs after the base handling, so the client half has dealt with the loss before
    // the launch reacts. It may be empty: Arreter clears it so that an intended stop is not
    // reported as a loss.
    void TraiterDesactivationTcp(QObject *aSender) override
    {
        const TypeVersion version = VersionServeur();
        TOvClientRelais::TraiterDesactivationTcp(aSender);
        if (SurDesactivation)
            SurDesactivation(version);
    }
};

// Accepts 0 to 65535 and leaves aPort untouched on failure. 0 is valid for --port-tcp, so the
// --serveur branch refuses it by itself.
bool LirePort(const QString &aTexte, quint16 &aPort)
{
    bool ok = false;
    const uint valeur = aTexte.toUInt(&ok);
    if (!ok || valeur > 65535)
        return false;
    aPort = quint16(valeur);
    return true;
}

} // namespace

std::optional<TOptionsLancement>
LireOptionsLancement(const QStringList &aArguments, const QString &aMotDePasseEnv, QString &aErreur)
{
    aErreur.clear();
    // Without --serveur the other arguments are not examined, so options meant for another form
    // raise no error here.
    if (!aArguments.contains(QStringLiteral("--serveur")))
        return std::nullopt;
    TOptionsLancement options;
    // Only a starting value: --mot-de-passe replaces it wherever it stands in the list.
    options.MotDePasse = aMotDePasseEnv;
    for (int i = 0; i < aArguments.size(); ++i) {
        const QString &nom = aArguments[i];
        if (nom == QLatin1String("--toute-version")) {
            options.ToutesVersions = true;
            continue;
        }
        const bool connue = nom == QLatin1String("--serveur") || nom == QLatin1String("--login") ||
                            nom == QLatin1String("--mot-de-passe") ||
                            nom == QLatin1String("--port-tcp");
        if (!connue) {
            aErreur = platform::Texte(ressources::LancementOptionInconnue).arg(nom);
            return std::nullopt;
        }
        if (i + 1 >= aArguments.size()) {
            aErreur = platform::Texte(ressources::LancementValeurManquante).arg(nom);
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--login --port-tcp 80" gives the
        // login "--port-tcp", then refuses "80" as an unknown option.
        const QString valeur = aArguments[++i];
        if (nom == QLatin1String("--serveur")) {
            // The last colon separates the port, so the host may contain colons: "::1:5000" gives
            // "::1" and 5000. A position of -1 (no colon) or 0 (no host) is refused.
            const qsizetype deuxPoints = valeur.lastIndexOf(QLatin1Char(':'));
            quint16 port = 0;
            if (deuxPoints <= 0 || !LirePort(valeur.mid(deuxPoints + 1), port) || port == 0) {
                aErreur = platform::Texte(ressources::LancementServeurIncorrect).arg(valeur);
                return std::nullopt;
            }
            options.Hote = valeur.left(deuxPoints);
            options.Port = QString::number(port);
        } else if (nom == QLatin1String("--login")) {
            options.Login = valeur;
        } else if (nom == QLatin1String("--mot-de-passe")) {
            options.MotDePasse = valeur;
        } else if (!LirePort(valeur, options.PortTcp)) {
            aErreur = platform::Texte(ressources::LancementPortIncorrect).arg(valeur);
            return std::nullopt;
        }
    }
    // Only the login is required; the password may stay empty.
    if (options.Login.isEmpty()) {
        aErreur = platform::Texte(ressources::LancementLoginManquant);
        return std::nullopt;
    }
    return options;
}

// ---------------------------------------------------------------- launch

TLancementProvisoire::TLancementProvisoire(const TOptionsLancement &aOptions)
    : FOptions(aOptions), FServeur(std::make_unique<TOvServeurRelais>()),
      FClient(std::make_unique<TClientRelaisLancement>())
{
}

TLancementProvisoire::~TLancementProvisoire()
{
    Arreter();
}

// FEcoute stays true after Arreter, hence the second test on FServeur. The port is asked of the
// TCP side because the one in FOptions may be 0.
quint16 TLancementProvisoire::PortEcoute() const
{
    return FEcoute && FServeur ? FServeur->CommunicationTcpServeur()->PortEcoute() : 0;
}

// The links and callbacks are set before ConnecterServeur, so that no event of the connection can
// find them missing.
void TLancementProvisoire::Demarrer()
{
    FServeur->SetPartenaire(FClient.get());
    FClient->SetPartenaire(FServeur.get());
    FClient->SetGenreApplication(GP_Relais);
    if (FOptions.ToutesVersions)
        FClient->OnVerifierVersionServeur = [](const TypeVersion &) { return true; };
    FClient->SurReceptionHostServeur = [this](QObject *, qint32 aIdent,
                                              const TypeEnvoiHostServeur &) {
        // Only the record of the client half's own connection starts the login, and the flag keeps
        // a repeated record from starting it twice. PerteConnexion also reads the flag to tell how
        // far the exchange had got.
        if (aIdent == FClient->IdentConnexion() && !FIdentificationDemandee) {
            FIdentificationDemandee = true;
            Ecrire(stdout, platform::Texte(ressources::LancementConnecte).arg(aIdent));
            // The host exchange is still being read: the login starts after it.
            QTimer::singleShot(0, FClient.get(), [this] { Identifier(); });
        }
        return true;
    };
    FClient->SurReponseLogin = [this](qint32, quint8, quint32 aUtilisateur, quint32,
                                      TypeStatutConnection aStatut,
                                      TypeResultatReponseLogin aResultat) {
        // A LoginOk result is not enough: the status NonAutorise is refused as well.
        if (aResultat != LoginOk || aStatut == NonAutorise) {
            Echouer(SortieLancementLoginRefuse,
                    platform::Texte(ressources::LancementLoginRefuse).arg(int(aResultat)));
            return;
        }
        Ecrire(stdout, platform::Texte(ressources::LancementLoginAccepte).arg(aUtilisateur));
        OuvrirServeur();
    };
    // The cast holds because the constructor creates FClient as a TClientRelaisLancement; the
    // header knows only the base type.
    static_cast<TClientRelaisLancement *>(FClient.get())->SurDesactivation =
        [this](const TypeVersion &aVersion) { PerteConnexion(aVersion); };
    Ecrire(stdout,
           platform::Texte(ressources::LancementConnexion).arg(FOptions.Hote, FOptions.Port));
    FClient->ConnecterServeur(FOptions.Hote, FOptions.Port);
}

void TLancementProvisoire::Identifier()
{
    // This runs in a later turn of the event loop, and the launch may have been stopped or lost in
    // between.
    if (FArrete)
        return;
    Ecrire(stdout, platform::Texte(ressources::LancementIdentification).arg(FOptions.Login));
    FClient->DemanderIdentification(
        FClient->IdentConnexion(), ML_ModeAdministratif, LoginDepuisTexte(FOptions.Login),
        MotDePasseDepuisTexte(FOptions.MotDePasse), TypeLoginCrypte{}, TypeMotDePasseCrypte{});
}

// A second accepted login changes nothing once FEcoute is set.
void TLancementProvisoire::OuvrirServeur()
{
    if (FArrete || FEcoute)
        return;
    // No security settings are loaded yet and the unset thresholds (0) would suspend any
    // client at its first read; until the settings module sets them, they are left high.
    FServeur->BlackListage().SetLimiteBlackListage(false, LIMITE_BLACKLISTAGE_PROVISOIRE);
    FServeur->BlackListage().SetLimiteBlackListage(true, LIMITE_BLACKLISTAGE_PROVISOIRE);
    // UDP and the port are settled before Demarrer, which starts the server with them.
    FServeur->DefinirActiverUdp(false);
    FServeur->DefinirPortLocalTcp(QString::number(FOptions.PortTcp));
    FServeur->Demarrer();
    if (!FServeur->TcpActif()) {
        Echouer(SortieLancementEcoute,
                platform::Texte(ressources::LancementEcouteImpossible).arg(FOptions.PortTcp));
        return;
    }
    FEcoute = true;
    Ecrire(stdout, platform::Texte(ressources::LancementEcoute).arg(PortEcoute()));
}

// Sorts a loss by how far the exchange had got: code 6 when a version arrived but no login was
// begun, 3 when none arrived, 4 after the login was scheduled.
void TLancementProvisoire::PerteConnexion(const TypeVersion &aVersionServeur)
{
    if (FArrete)
        return;
    // A host record that arrived and was not accepted came from an incompatible server.
    if (!FIdentificationDemandee && !aVersionServeur.Nombres.isEmpty()) {
        QStringList nombres;
        for (quint8 n : aVersionServeur.Nombres)
            nombres << QString::number(n);
        Echouer(SortieLancementVersion,
                platform::Texte(ressources::LancementVersionIncompatible).arg(nombres.join('.')));
        return;
    }
    // Lost before the host exchange: nothing answered at that address.
    Echouer(FIdentificationDemandee ? SortieLancementConnexionPerdue
                                    : SortieLancementServeurIntrouvable,
            platform::Texte(FIdentificationDemandee ? ressources::LancementConnexionPerdue
                                                    : ressources::LancementServeurIntrouvable));
}

// The first failure wins: later ones neither print nor replace the code. FArrete is set before
// Terminer so that events during the shutdown find the launch stopped.
void TLancementProvisoire::Echouer(int aCode, const QString &aTexte)
{
    if (FArrete)
        return;
    FCodeSortie = aCode;
    Ecrire(stderr, aTexte);
    FArrete = true;
    TApplicationOrvane::Terminer();
}

// The callbacks are cleared first, since closing the halves could otherwise be taken for a lost
// connection. Both halves are unlinked before either is destroyed, so neither keeps a pointer to a
// dead partner.
void TLancementProvisoire::Arreter()
{
    if (!FServeur)
        return;
    FArrete = true;
    static_cast<TClientRelaisLancement *>(FClient.get())->SurDesactivation = nullptr;
    FClient->SurReponseLogin = nullptr;
    if (FOptions.ToutesVersions)
        FClient->OnVerifierVersionServeur = [](const TypeVersion &) { return true; };
    FClient->SurReceptionHostServeur = nullptr;
    FServeur->Desactiver(MDA_Aucun, {}, true);
    FClient->Desactiver(MDA_Aucun, {}, true);
    FServeur->SetPartenaire(nullptr);
    FClient->SetPartenaire(nullptr);
    // A null FServeur also makes a second call, such as the destructor's, return at once.
    FServeur.reset();
    FClient.reset();
}

// ---------------------------------------------------------------- application

TApplicationRelaisLancement::TApplicationRelaisLancement(const TOptionsLancement &aOptions)
    : FOptions(aOptions)
{
}

// Called here because the base destructor can no longer reach this class's override.
TApplicationRelaisLancement::~TApplicationRelaisLancement()
{
    DetruireModules();
}

int TApplicationRelaisLancement::CodeSortie() const
{
    return FLancement ? FLancement->CodeSortie() : FCodeSortie;
}

void TApplicationRelaisLancement::CreerModules()
{
    FLancement = std::make_unique<TLancementProvisoire>(FOptions);
    FLancement->Demarrer();
}

// The code lives in the launch, so it is copied before the reset for CodeSortie to return
// afterwards. A second call finds no launch and does nothing.
void TApplicationRelaisLancement::DetruireModules()
{
    if (!FLancement)
        return;
    FCodeSortie = FLancement->CodeSortie();
    // Printed only for a run that got as far as listening.
    if (FLancement->Ecoute())
        Ecrire(stdout, platform::Texte(ressources::LancementArret));
    FLancement.reset();
}
