/*
 * Adapts the black-listing class to the interface the transport calls, so the transport depends on
 * that interface alone. The adapter holds one shared pointer and adds no rules of its own.
 */
#pragma once
// The black-listing class seen through the interface of the TCP server.
#include "transport/I_BlackListageConnexions.h"

#include <memory>

// A forward declaration is enough for a shared_ptr member; only the source file, which calls the
// class, needs its full definition.
class TClassBlackListageClientServeur;

class TBlackListageConnexions : public IBlackListageConnexions
{
public:
    explicit TBlackListageConnexions(
        std::shared_ptr<TClassBlackListageClientServeur> aBlackListage);

    void EnregistrerResultatEvenement(const QString &aNomEvenement, const QString &aIp,
                                      const QString &aIdentifiantMachine, bool aEchec,
                                      const QString &aRaison) override;
    // The class gives the suspension's duration; the transport wants its end.
    bool AutoriserEvenement(const QString &aIp, const QString &aIdentifiantMachine,
                            TDateTime &aFinExclusion) override;
    bool EstUneIPServeurAutorise(const QString &aIp) override;
    bool EstUneIPClientAutorise(const QString &aIp) override;
    bool EstUneIPServeurHttpAutorise(const QString &aIp) override;
    bool EstUneIPRelaisAutorise(const QString &aIp) override;
    bool EstUneIPServiceWebAutorise(const QString &aIp) override;

private:
    // Shared ownership: the object lives at least as long as this adapter.
    std::shared_ptr<TClassBlackListageClientServeur> FBlackListage;
};
