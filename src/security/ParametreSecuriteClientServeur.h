#pragma once
// The relay's security settings: the security level (1 disabled to 4 high), the address
// lists, the address management mode, application filtering and the two expert switches.
// They are kept in the application parameters document, applied to the black-listing object
// and the presence limiter, and a snapshot of the recent connections is appended to the
// daily connections journal every 30 minutes (10 at the high level).
#include "platform/I_PersistanceParametresApplicatif.h"
#include "security/I_AdminParametresSecuriteClientServeur.h"
#include "security/I_FournisseurLogStatistiques.h"

#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class TClassBlackListageClientServeur;
class TClassLimitationDemandeDePresence;

class TParametreSecuriteClientServeur : public IAdminParametresSecuriteClientServeur,
                                        public IFournisseurLogStatistiques
{
public:
    static constexpr int IntervalleJournalNormal = 1800000; // ms
    static constexpr int IntervalleJournalEleve = 600000;   // ms, level 4

    // Reads the stored settings (nothing is applied before Brancher).
    explicit TParametreSecuriteClientServeur(
        std::shared_ptr<IPersistanceParametresApplicatif> APersistance);
    ~TParametreSecuriteClientServeur() override;
    TParametreSecuriteClientServeur(const TParametreSecuriteClientServeur &) = delete;
    TParametreSecuriteClientServeur &operator=(const TParametreSecuriteClientServeur &) = delete;

    // Keeps both objects (not owned; nullptr detaches) and applies the current level to them.
    void Brancher(TClassBlackListageClientServeur *ABlackListage,
                  TClassLimitationDemandeDePresence *ALimitation);
    // Reads the stored settings again and applies their parameters text.
    void ChargerEtAppliquer();
    // Journal timer on for levels 2 to 4 (every 10 minutes at level 4, 30 otherwise), off
    // otherwise. A running timer whose interval does not change is left running.
    void ActualiserJournalisation();

    // The connections journal lives in <base folder>/<DossierJournal>/<NomJournal>. The base
    // folder defaults to the application's data folder.
    const QString &DossierJournal() const { return FDossierJournal; }
    void SetDossierJournal(const QString &AValeur) { FDossierJournal = AValeur; }
    const QString &NomJournal() const { return FNomJournal; }
    void SetNomJournal(const QString &AValeur) { FNomJournal = AValeur; }
    QString DossierBase() const;
    void SetDossierBase(const QString &AValeur) { FDossierBase = AValeur; }
    QString DossierJournalComplet() const;

    // Appends one snapshot of the connections and saturations to today's journal; raises
    // EErreurJournalConnexions when the folder or file cannot be created or opened. The timer
    // calls it and sends such a failure to the event journal.
    void EcrireJournalConnexions();
    const QTimer &TimerJournal() const { return *FTimerJournal; }

    qint32 NiveauSecurite() const { return FNiveauSecurite; }
    bool GererParInterdiction() const { return FGererParInterdiction; }
    bool FiltrageDesApplications() const { return FFiltrageDesApplications; }

    // IAdminParametresSecuriteClientServeur
    QString ParametresEnTexte() override;
    QString ChainePourAffichage() override;
    void AppliquerParametres(const QString &ATexte) override;
    bool GetModePasDeBlacklistage() override;
    void SetModePasDeBlacklistage(bool AValeur) override;
    bool GetModeMachine() override;
    void SetModeMachine(bool AValeur) override;

    // IFournisseurLogStatistiques: yesterday's connections journal, "ConnexionsTCP".
    QString NomFichierLogStatistiques() override;
    QString NomLogStatistiques() override;

private:
    void Charger();
    void Enregistrer();
    void AppliquerParametresBlackListage();
    void AppliquerParametresLimitation();
    void ReglerModeExpert(bool &AChamp, bool AValeur);
    void SurTimerJournal();

    std::shared_ptr<IPersistanceParametresApplicatif> FPersistance;
    TClassBlackListageClientServeur *FBlackListage = nullptr;
    TClassLimitationDemandeDePresence *FLimitation = nullptr;
    QString FParametres;
    QString FDossierJournal;
    QString FNomJournal;
    QString FDossierBase;
    bool FModePasDeBlacklistage = false;
    bool FModeMachine = false;
    std::unique_ptr<QTimer> FTimerJournal;
    bool FGererParInterdiction = true;
    bool FFiltrageDesApplications = false;
    qint32 FNiveauSecurite = 3;
    // The machine threshold set by the last level that sets one; the address threshold and
    // the no-suspension factor are derived from it at each application, never from the
    // values already derived.
    std::optional<quint32> FSeuilMachine;
};
