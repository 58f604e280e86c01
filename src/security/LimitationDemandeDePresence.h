#pragma once
// Protection of the UDP port against floods of presence requests: past a number of
// datagrams within one clock second, the transport stops answering for a number of seconds.
// Each start of a limitation is kept in a short history, newest first.
#include "platform/Horloge.h"
#include "session/Xi.h"

#include <QString>
#include <QtGlobal>
#include <memory>

struct TypeEvenementLimitationDemandeDePresence {
    TDateTime HeureEvenement = 0;
};

// History of limitation starts, newest first.
class TXiEvenementLimitationDemandeDePresence : public TXi<TypeEvenementLimitationDemandeDePresence>
{
public:
    TXiEvenementLimitationDemandeDePresence();
    TIndexComparaison<TypeEvenementLimitationDemandeDePresence> *IndexHeure;
};

class TClassLimitationDemandeDePresence
{
public:
    static constexpr int NombreMaximumEvenements = 20;

    TClassLimitationDemandeDePresence();
    ~TClassLimitationDemandeDePresence();
    TClassLimitationDemandeDePresence(const TClassLimitationDemandeDePresence &) = delete;
    TClassLimitationDemandeDePresence &
    operator=(const TClassLimitationDemandeDePresence &) = delete;

    quint32 NombreSignalerPresenceParSecondeMaximum() const
    {
        return FNombreSignalerPresenceParSecondeMaximum;
    }
    void SetNombreSignalerPresenceParSecondeMaximum(quint32 aValeur)
    {
        FNombreSignalerPresenceParSecondeMaximum = aValeur;
    }
    quint32 DelaiLimitationPourLesDemandesDePresenceEnSecondes() const
    {
        return FDelaiLimitationPourLesDemandesDePresenceEnSecondes;
    }
    void SetDelaiLimitationPourLesDemandesDePresenceEnSecondes(quint32 aValeur)
    {
        FDelaiLimitationPourLesDemandesDePresenceEnSecondes = aValeur;
    }

    // Called once per received datagram: true to handle it, false to drop it.
    bool AutoriserSignalerPresence();

    QString ProduireChainePourAffichageEvenementLimitationDemandeDePresence() const;
    // Empty text when the history is empty.
    QString ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() const;

    bool EnLimitation() const { return FSignalerPresenceEnLimitation; }
    const TXiEvenementLimitationDemandeDePresence &TableEvenementLimitationDemandeDePresence() const
    {
        return *FTableEvenementLimitationDemandeDePresence;
    }

private:
    void DebuterLimitation(TDateTime aMaintenant);

    quint32 FNombreSignalerPresenceParSecondeMaximum = 5;
    quint32 FDelaiLimitationPourLesDemandesDePresenceEnSecondes = 10;
    quint32 FNombreSignalerPresenceDansSecondeCourante = 0;
    quint16 FSecondeCourantePourSignalerPresence = 0;
    bool FSignalerPresenceEnLimitation = false;
    TDateTime FDateSortieLimitationSignalerPresence;
    std::unique_ptr<TXiEvenementLimitationDemandeDePresence>
        FTableEvenementLimitationDemandeDePresence;
};
