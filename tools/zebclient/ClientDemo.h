#pragma once
// One demonstration client: connects (by address or presence), logs in, then sends its echo
// requests (invocations of the server's echo service, EchoDemo.h) one after the other, each
// as soon as the previous reply came back, timing each.
#include "OptionsClient.h"
#include "Statistiques.h"
#include "session/OvClient.h"

#include <QElapsedTimer>
#include <functional>
#include <vector>

class TClientDemo : public TOvClient
{
public:
    enum class Fin {
        Succes,
        ServeurIntrouvable,
        LoginRefuse,
        ConnexionPerdue,
        EchoIncorrect,
        DeconnecteParServeur
    };

    TClientDemo(int aNumero, const TOptionsClient &aOptions, bool aBavard);
    ~TClientDemo() override;

    // Connects to aAdresse:aPort, or looks for a server by UDP presence when aAdresse is empty.
    void Demarrer(const QString &aAdresse, quint16 aPort);
    // Once logged in, the client waits for Partir instead of starting its requests at once
    // (a load run starts every client together).
    void DefinirDepartCommun(bool aCommun) { FDepartCommun = aCommun; }
    // Starts the requests (after the exclusive-mode request when asked).
    void Partir();

    int Numero() const { return FNumero; }
    bool Termine() const { return FTermine; }
    // The answered echo requests: when each reply came and its latency.
    const std::vector<TReponseMesuree> &Reponses() const { return FReponses; }
    // The monotonic clock the reception times are read from, in ns.
    static qint64 MaintenantNs();

    // Called once the login is accepted (the echo requests start after it).
    std::function<void(TClientDemo &)> SurLoginAccepte;
    // Called once, when every request is answered or the client failed.
    std::function<void(TClientDemo &, Fin aFin, const QString &aTexte)> SurFin;

    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &aInfosEchange,
                                        const QString &aNomOrdre, const quint8 *aDonnees,
                                        quint32 aTaille) override;
    void TraiterDesactivationTcp(QObject *aSender) override;
    bool ReceptionHostServeur(QObject *aSender, qint32 aIdentConnexion,
                              const TypeEnvoiHostServeur &aHostServeur) override;
    // CM_DECONNEXION: printed with its cause and date, and the client ends.
    void DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                TypeModeDeconnexionApplicatif aCause, double aParam) override;
    bool TraiterRepondreDemModeExclusif(const TypeSockAddrIn &aAdresse,
                                        const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                        const quint8 *aParametre, quint32 aTaille) override;
    // With CanalClair the channel is left clear after a granted authentication.
    bool TraiterRepondreAuthentification(const TypeSockAddrIn &aAdresse,
                                         const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                         const quint8 *aParametre, quint32 aTaille) override;
    // Whether both halves of the own channel are encrypted.
    bool CanalChiffre() const;

private:
    void Ecrire(const QString &aLigne) const;
    void Identifier();
    void EnvoyerEcho();
    void Terminer(Fin aFin, const QString &aTexte);
    void SignalerModificationBase(const QString &aTable, TypeGenreModif aGenre, quint32 aIdent);

    int FNumero;
    TOptionsClient FOptions;
    bool FBavard;
    bool FIdentificationDemandee = false;
    bool FTermine = false;
    bool FLogue = false;
    bool FPerteSignalee = false;
    int FEnvoyees = 0;
    QByteArray FChargeAttendue;
    // Its ident goes with each echo: the main server's interlocutor of the echo service.
    IInterlocuteurPtr FInterlocuteurEcho;
    TOrdreReseauPtr FEchoEnVol;
    QElapsedTimer FChrono;
    std::vector<TReponseMesuree> FReponses;
    bool FDepartCommun = false;
};
