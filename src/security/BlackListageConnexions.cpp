/*
 * Each call is forwarded to one shared black-listing object, and this class keeps no other state.
 * The two authorisation methods also turn the duration they get back into an end date, while the
 * address check uses the kind of program to choose which list is asked. The object is used without
 * a null test, so a valid one must be given at construction.
 */
#include "security/BlackListageConnexions.h"

#include "security/BlackListageClientServeur.h"

TBlackListageConnexions::TBlackListageConnexions(
    std::shared_ptr<TClassBlackListageClientServeur> aBlackListage)
    : FBlackListage(std::move(aBlackListage))
{
}

void TBlackListageConnexions::EnregistrerResultatEvenement(const QString &aNomEvenement,
                                                           const QString &aIp,
                                                           const QString &aIdentifiantMachine,
                                                           bool aEchec, const QString &aRaison)
{
    FBlackListage->EnregistrerResultatEvenement(aNomEvenement, aIp, aIdentifiantMachine, aEchec,
                                                aRaison);
}

bool TBlackListageConnexions::AutoriserEvenement(const QString &aIp,
                                                 const QString &aIdentifiantMachine,
                                                 TDateTime &aFinExclusion)
{
    // A TDateTime counts in days: a refusal at noon with a duration of 0.25 gives an end at 18:00.
    // The caller's variable is written in both cases, with 0 when the event is allowed, so an old
    // end date never survives the call.
    TDateTime duree = 0;
    const bool autorise = FBlackListage->AutoriserEvenement(aIp, aIdentifiantMachine, duree);
    aFinExclusion = autorise ? 0 : platform::Maintenant() + duree;
    return autorise;
}

bool TBlackListageConnexions::AutoriserEvenementAdresse(quint32 aAdresse,
                                                        const QString &aIdentifiantMachine,
                                                        TDateTime &aFinExclusion)
{
    TDateTime duree = 0;
    // The highest byte is the first octet: 0x7F000001 gives 127, 0, 0, 1. The end date is then
    // computed as in the text form.
    const bool autorise =
        FBlackListage->AutoriserEvenement(TypeAdresseIP{aAdresse >> 24, (aAdresse >> 16) & 0xFF,
                                                        (aAdresse >> 8) & 0xFF, aAdresse & 0xFF},
                                          aIdentifiantMachine, duree);
    aFinExclusion = autorise ? 0 : platform::Maintenant() + duree;
    return autorise;
}

bool TBlackListageConnexions::EstUneIPAutorisee(const QString &aIp, quint8 aGenre)
{
    switch (aGenre) {
    case GP_Serveur:
        return FBlackListage->EstUneIPServeurAutorise(aIp);
    case GP_Client:
        return FBlackListage->EstUneIPClientAutorise(aIp);
    case GP_ServeurHttp:
        return FBlackListage->EstUneIPServeurHttpAutorise(aIp);
    case GP_Relais:
        return FBlackListage->EstUneIPRelaisAutorise(aIp);
    case GP_ServiceWeb:
        return FBlackListage->EstUneIPServiceWebAutorise(aIp);
    // A kind with no list of its own is refused, so a new kind of program needs its case here
    // before it can connect.
    default:
        return false;
    }
}
