#pragma once
// The black-listing class seen through the interface the TCP server asks it by.
#include "transport/I_BlackListageConnexions.h"

#include <memory>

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
    bool AutoriserEvenementAdresse(quint32 aAdresse, const QString &aIdentifiantMachine,
                                   TDateTime &aFinExclusion) override;
    // Asks the address list of that kind of program.
    bool EstUneIPAutorisee(const QString &aIp, quint8 aGenre) override;

private:
    std::shared_ptr<TClassBlackListageClientServeur> FBlackListage;
};
