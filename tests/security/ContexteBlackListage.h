/*
 * Drives one black-listing object through short calls: Echec and Succes record events, Autoriser
 * asks whether an address or an address and machine pair may go on, and Fiche and Nombre read the
 * resulting records. Construction applies address-only counting; ModeMachine is called afterwards
 * and changes part of those settings. Time stands still at T0 until a test advances the clock, so
 * suspensions end at exact moments.
 */
#pragma once
// A black-listing object set up as the medium security level does, with a frozen clock and
// a spy journal published.
#include "JournalEspion.h"
#include "platform/Horloge.h"
#include "security/BlackListageClientServeur.h"

#include <optional>

inline const TDateTime T0 = platform::EncoderDateHeure(2026, 3, 10, 10, 0, 0);

// Member order matters: the clock is fixed before the other members are built, and Journal is
// initialised from Publication. Journal shares ownership of the spy, which stays readable if a
// test resets Publication.
struct TContexteBlackListage {
    platform::THorlogeFixee Horloge{T0};
    std::optional<TJournalPublie> Publication{std::in_place};
    std::shared_ptr<TJournalEspion> Journal = Publication->Espion;
    TClassBlackListageClientServeur B;

    TContexteBlackListage() { ModeAdresseSeule(); }

    // Counting per address only: 300 points suspend for 59 s and leave 200.
    void ModeAdresseSeule()
    {
        B.SetBLackListageUniquementParIP(true);
        // False selects the setting for addresses, true the one for machines.
        for (bool machine : {false, true}) {
            B.SetLimiteBlackListage(machine, 300);
            B.SetValeurSortieBlacklistage(machine, 200);
            B.SetDelaiSortieBlackList(machine, 59 * platform::UneSeconde);
        }
        B.SetDelaiDePermanenceDansLaBlackListe(31 * platform::UneMinute);
        DeclarerEvenements();
    }
    // Counting per machine too: the address threshold is 100 times the machine one.
    void ModeMachine()
    {
        // Relies on the constructor for the rest: the exit value of 200 and the declared events
        // stay as ModeAdresseSeule left them.
        B.SetBLackListageUniquementParIP(false);
        B.SetLimiteBlackListage(true, 300);
        B.SetLimiteBlackListage(false, 30000);
        B.SetDelaiSortieBlackList(false, 119 * platform::UneSeconde);
        B.SetDelaiSortieBlackList(true, 59 * platform::UneSeconde);
    }
    void DeclarerEvenements()
    {
        B.DeclarerEvenement(QStringLiteral("Connexion"), false, true, 1, 0);
        B.DeclarerEvenement(QStringLiteral("IdentificationMachine"), true, false, 1, 0);
        // At 100 points a failure, the third one reaches the limit of 300.
        B.DeclarerEvenement(QStringLiteral("Identification"), true, true, 100, 0);
        B.DeclarerEvenement(QStringLiteral("Authentification"), true, true, 100, 1);
        B.DeclarerEvenement(QStringLiteral("EchangeDonnées"), true, true, 500, 0);
    }

    bool Autoriser(const QString &ip, const QString &machine = QString())
    {
        TDateTime delai = -1;
        return B.AutoriserEvenement(ip, machine, delai);
    }
    void Echec(const QString &ip, const QString &machine = QString(),
               const QString &evenement = QStringLiteral("Identification"))
    {
        B.EnregistrerResultatEvenement(evenement, ip, machine, true, QStringLiteral("Login"));
    }
    void Succes(const QString &ip, const QString &machine = QString(),
                const QString &evenement = QStringLiteral("Authentification"))
    {
        B.EnregistrerResultatEvenement(evenement, ip, machine, false, QStringLiteral("Login"));
    }
    const TypeBlackListageCSIP *Fiche(const QString &ip, const QString &machine = QString()) const
    {
        return B.Enregistrement(ip, machine);
    }
    std::size_t Nombre() const { return B.TableBlackListageCSIP().Nombre(); }
};
