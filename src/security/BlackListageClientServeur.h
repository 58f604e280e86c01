#pragma once
// Address black-listing of the relay's server half: may a remote address (and machine) go
// on, penalty points per address and per machine with temporary suspension, and the address
// categories (privileged, controlled, forbidden, per application kind).
#include "platform/Horloge.h"
#include "platform/Ressources.h"
#include "security/AdresseIP.h"
#include "security/TableHashCodingIP.h"
#include "security/Type_BlackListage.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class TClassBlackListageClientServeur
{
public:
    TClassBlackListageClientServeur();
    ~TClassBlackListageClientServeur();
    TClassBlackListageClientServeur(const TClassBlackListageClientServeur &) = delete;
    TClassBlackListageClientServeur &operator=(const TClassBlackListageClientServeur &) = delete;

    // ---- Settings (set by the security level) ----
    bool BLackListageUniquementParIP() const { return FBLackListageUniquementParIP; }
    void SetBLackListageUniquementParIP(bool aValeur) { FBLackListageUniquementParIP = aValeur; }
    bool ModePasDeBlacklistage() const { return FModePasDeBlacklistage; }
    void SetModePasDeBlacklistage(bool aValeur) { FModePasDeBlacklistage = aValeur; }
    bool GererParInterdiction() const { return FGererParInterdiction; }
    void SetGererParInterdiction(bool aValeur) { FGererParInterdiction = aValeur; }
    bool FiltrageDesApplications() const { return FFiltrageDesApplications; }
    void SetFiltrageDesApplications(bool aValeur) { FFiltrageDesApplications = aValeur; }
    qint32 LimiteNombreEnregistrementBlackList() const
    {
        return FLimiteNombreEnregistrementBlackList;
    }
    void SetLimiteNombreEnregistrementBlackList(qint32 aValeur)
    {
        FLimiteNombreEnregistrementBlackList = aValeur;
    }
    TDateTime DelaiDePermanenceDansLaBlackListe() const
    {
        return FDelaiDePermanenceDansLaBlackListe;
    }
    void SetDelaiDePermanenceDansLaBlackListe(TDateTime aValeur)
    {
        FDelaiDePermanenceDansLaBlackListe = aValeur;
    }
    bool DesactiverLaBlackliste() const { return FDesactiverLaBlackListe; }
    void SetDesactiverLaBlackliste(bool aValeur) { FDesactiverLaBlackListe = aValeur; }
    void SetSeparateurPourAffichage(const QString &aValeur) { FSeparateurPourAffichage = aValeur; }

    // Per record kind: aMachine false for the address record, true for a machine record.
    quint32 LimiteBlackListage(bool aMachine) const { return FLimiteBlackListage[aMachine]; }
    void SetLimiteBlackListage(bool aMachine, quint32 aValeur)
    {
        FLimiteBlackListage[aMachine] = aValeur;
    }
    qint32 ValeurSortieBlacklistage(bool aMachine) const
    {
        return FValeurSortieBlacklistage[aMachine];
    }
    void SetValeurSortieBlacklistage(bool aMachine, qint32 aValeur)
    {
        FValeurSortieBlacklistage[aMachine] = aValeur;
    }
    TDateTime DelaiSortieBlackList(bool aMachine) const { return FDelaiSortieBlackList[aMachine]; }
    void SetDelaiSortieBlackList(bool aMachine, TDateTime aValeur)
    {
        FDelaiSortieBlackList[aMachine] = aValeur;
    }

    // ---- Events ----
    // Declares an event, or replaces the four values of the event of that name.
    void DeclarerEvenement(const QString &ANomEvenement, bool AMachine, bool AIp, quint32 AMalus,
                           quint32 ABonus);
    // May this address (and machine, when the identifier is not empty) go on. ADelaiSortie
    // receives the suspension duration of the record kind asked about.
    bool AutoriserEvenement(const QString &AIp, const QString &AIdentifiantMachine,
                            TDateTime &ADelaiSortie);
    bool AutoriserEvenement(const TypeAdresseIP &AAdresse, const QString &AIdentifiantMachine,
                            TDateTime &ADelaiSortie);
    // Applies the malus (AEchec) or the bonus of a declared event; ARaison goes to the journal.
    void EnregistrerResultatEvenement(const QString &ANomEvenement, const QString &AIp,
                                      const QString &AIdentifiantMachine, bool AEchec,
                                      const QString &ARaison);

    // ---- Application kinds ----
    bool EstUneIPServeurAutorise(const QString &AIp) const;
    bool EstUneIPServeurHttpAutorise(const QString &AIp) const;
    bool EstUneIPRelaisAutorise(const QString &AIp) const;
    bool EstUneIPServiceWebAutorise(const QString &AIp) const;
    bool EstUneIPClientAutorise(const QString &AIp) const;

    // ---- Address categories ----
    // A range (ends in either order) or, with equal ends, a single address.
    void AutorisationPlageIP(const QString &AIPDebut, const QString &AIPFin,
                             TypeParametreSecuriteClientServeur APrivilege);
    void AutorisationIP(const QString &AIP, TypeParametreSecuriteClientServeur APrivilege);
    // Refuses application kind AInterdiction from the addresses of category APrivilege.
    void InterdictionApplication(TypeParametreSecuriteClientServeur APrivilege,
                                 TypeParametreSecuriteClientServeur AInterdiction);
    // Whether the address belongs to the category (controlled and forbidden follow the
    // management mode: one of them holds every address).
    bool EstDansCategorie(const QString &AIp, TypeParametreSecuriteClientServeur ACategorie) const;

    void EffacerIP();
    void EffacerBlacklist();
    // Ends at once the suspensions of the address (its own record and its machines');
    // returns how many ended.
    int LeverSuspensions(const QString &AIp, const QString &ARaison);
    // Seconds left of a suspended record's suspension (0 when it is over).
    qint64 SecondesRestantes(const TypeBlackListageCSIP &AEnregistrement) const;
    void PurgerBlackList();

    // ---- Display ----
    QString ProduireChainePourAffichageBlackListIP();
    QString ProduireChainePourAffichageHTMLBlackListIP();

    // ---- Read access to the tables ----
    const TXiBlackListageCSEvenement &TableBlackListageCSEvenement() const
    {
        return *FTableBlackListageCSEvenement;
    }
    const TXiBlackListageCSPrivilegeIP &TableBlackListageCSPrivilegeIP() const
    {
        return *FTableBlackListageCSPrivilegeIP;
    }
    const TXiBlackListageCSIP &TableBlackListageCSIP() const { return *FTableBlackListageCSIP; }
    // The record of an address (empty identifier) or of a machine; nullptr when absent.
    const TypeBlackListageCSIP *Enregistrement(const QString &AIp,
                                               const QString &AIdentifiantMachine) const;

private:
    bool EstMembre(const TypeAdresseIP &aAdresse, int aCategorie) const;
    bool EstDansCategorie(const TypeAdresseIP &aAdresse, int aCategorie) const;
    quint32 ChercherEnregistrement(const TypeAdresseIP &aAdresse,
                                   const QString &aIdentifiant) const;
    bool EstSuspendu(const TypeAdresseIP &aAdresse, const QString &aIdentifiant);
    void TerminerSuspension(quint32 aNumero, bool aFixerDate, const QString &aRaison);
    void ModifierPoints(const TypeAdresseIP &aAdresse, QString aIdentifiant, quint32 aPoints,
                        bool aAjouter, bool aFixerDate, const QString &aRaison, bool aCreer);
    void SupprimerPlusAncienSiPerime();
    void SupprimerEnregistrement(quint32 aNumero);
    void Plafonner();
    void Journaliser(quint32 aNumero, const TRessourceTexte &aTitre, const QString &aRaison) const;
    // The operator's log lines: the result of an identification or authentication, a
    // suspension that begins (aLevee false) or ends.
    static void ConsignerResultatConnexion(const QString &aNomEvenement, const QString &aIp,
                                           bool aEchec);
    void ConsignerSuspension(quint32 aNumero, bool aLevee) const;

    bool FBLackListageUniquementParIP = false;
    bool FModePasDeBlacklistage = false;
    bool FGererParInterdiction = true;
    bool FFiltrageDesApplications = false;
    qint32 FLimiteNombreEnregistrementBlackList = 500;
    quint32 FLimiteBlackListage[2] = {0, 0};
    qint32 FValeurSortieBlacklistage[2] = {0, 0};
    TDateTime FDelaiSortieBlackList[2] = {2 * platform::UneMinute, platform::UneMinute};
    TDateTime FDelaiDePermanenceDansLaBlackListe = 10 * platform::UneMinute;
    bool FDesactiverLaBlackListe = false;
    QString FSeparateurPourAffichage = QStringLiteral(";");
    TTableHashCodingIP FTableHashCodingIP;
    std::unique_ptr<TXiBlackListageCSEvenement> FTableBlackListageCSEvenement;
    std::unique_ptr<TXiBlackListageCSPrivilegeIP> FTableBlackListageCSPrivilegeIP;
    std::unique_ptr<TXiBlackListageCSIP> FTableBlackListageCSIP;
};
