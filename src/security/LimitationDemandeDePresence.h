#pragma once
// Protection of the UDP port against floods of presence requests: past a number of
// datagrams within one clock second, the transport stops answering for a number of seconds.
// Each start of a limitation is kept in a short history, newest first. Within that budget,
// one source address may use only a share of the per-second maximum: its datagrams past the
// share are dropped without being counted, so that one sender cannot silence the port for
// everybody else. Both kinds of saturation go to the event journal, once per interval.
#include "core/Xi.h"
#include "platform/Horloge.h"
#include "security/ComptageParSource.h"
#include "security/JournalSaturationPresence.h"
#include "transport/I_LimitationDemandeDePresence.h"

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

class TClassLimitationDemandeDePresence : public ILimitationDemandeDePresence
{
public:
    static constexpr int NombreMaximumEvenements = 20;
    // One source may use a tenth of the per-second maximum, and never fewer than five
    // datagrams: a client's whole presence conversation fits in that.
    static constexpr quint32 DiviseurPartParSource = 10;
    static constexpr quint32 PartMinimumParSource = 5;

    TClassLimitationDemandeDePresence();
    ~TClassLimitationDemandeDePresence() override;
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

    // Called once per received datagram, with its source address (host value: 127.0.0.1 is
    // 0x7F000001): true to handle it, false to drop it.
    bool AutoriserSignalerPresence(quint32 aAdresseSource) override;
    // Datagrams one source may have handled within one second.
    quint32 PartParSource() const;
    // Sources counted within the current second (bounded by the table's size).
    std::size_t NombreSourcesComptees() const { return FComptageParSource.NombreSources(); }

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
    TComptageParSource FComptageParSource;
    TJournalSaturationPresence FJournalSaturation;
};
