#pragma once
// A main server as the relay meets it: it runs serialised orders only for the interlocutors
// it registered itself, and for any other it does nothing at all (no answer), as a main
// server does for an interlocutor it does not know.
#include "orders/Interlocuteur.h"
#include "session/OvServeur.h"

#include <QHash>
#include <vector>

class TServeurPrincipalSuppleant : public TOvServeur
{
public:
    struct TOrdreNote {
        qint32 Interlocuteur = 0;
        QString NomOrdre;
    };

    void Enregistrer(qint32 aIdent)
    {
        FInterlocuteurs.insert(aIdent, std::make_shared<TInterlocuteur>(aIdent, this));
    }
    void ToutOublier() { FInterlocuteurs.clear(); }

    std::vector<TOrdreNote> OrdresNotes;

protected:
    IInterlocuteurPtr InterlocuteurRecu(qint32 aIdent) const override
    {
        return FInterlocuteurs.value(aIdent);
    }

    bool DeserialiserEtGererOrdreReseauTcp(qint32 aIdent, const TypeSockAddrIn &aAdresse,
                                           bool aInterception, const quint8 *aDonnees,
                                           quint32 aTaille, const TypeInfosEchange &aInfos,
                                           const QString &aNomOrdre) override
    {
        OrdresNotes.push_back({aIdent, aNomOrdre});
        if (!FInterlocuteurs.contains(aIdent))
            return true;
        return TOvServeur::DeserialiserEtGererOrdreReseauTcp(aIdent, aAdresse, aInterception,
                                                             aDonnees, aTaille, aInfos, aNomOrdre);
    }

private:
    QHash<qint32, IInterlocuteurPtr> FInterlocuteurs;
};
