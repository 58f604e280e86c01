/*
 * Forwards each call of the transport to the shared black-listing object and hands back its answer
 * unchanged, except in AutoriserEvenement, which turns a duration into an end time. No state is
 * kept here besides the pointer, which must not be null since every method dereferences it.
 */
#include "transport/BlackListageConnexions.h"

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
    // Starts at 0, so if a refusal leaves it untouched the end comes out as the current time.
    TDateTime duree = 0;
    const bool autorise = FBlackListage->AutoriserEvenement(aIp, aIdentifiantMachine, duree);
    // The output is overwritten in both cases: 0 when allowed, otherwise the clock read after the
    // answer plus the duration, so 100.25 now and 0.5 give 100.75.
    aFinExclusion = autorise ? 0 : platform::Maintenant() + duree;
    return autorise;
}

bool TBlackListageConnexions::EstUneIPServeurAutorise(const QString &aIp)
{
    return FBlackListage->EstUneIPServeurAutorise(aIp);
}

bool TBlackListageConnexions::EstUneIPClientAutorise(const QString &aIp)
{
    return FBlackListage->EstUneIPClientAutorise(aIp);
}

bool TBlackListageConnexions::EstUneIPServeurHttpAutorise(const QString &aIp)
{
    return FBlackListage->EstUneIPServeurHttpAutorise(aIp);
}

bool TBlackListageConnexions::EstUneIPRelaisAutorise(const QString &aIp)
{
    return FBlackListage->EstUneIPRelaisAutorise(aIp);
}

bool TBlackListageConnexions::EstUneIPServiceWebAutorise(const QString &aIp)
{
    return FBlackListage->EstUneIPServiceWebAutorise(aIp);
}
