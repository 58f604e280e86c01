/*
 * Each datagram meets up to three tests in order: a limitation in progress, the share of its
 * source, then the count of the whole port. Going past the last one starts a limitation, which is
 * recorded in the history and reported to the journal. The clock is read once per datagram, so the
 * tests, the history and the journal work from the same moment. The display methods only read the
 * history.
 */
#include "security/LimitationDemandeDePresence.h"

#include "platform/Ressources.h"
#include "security/Const_Securite.h"

#include <algorithm>
#include <cmath>

using platform::Maintenant;

TXiEvenementLimitationDemandeDePresence::TXiEvenementLimitationDemandeDePresence()
    : TXi<TypeEvenementLimitationDemandeDePresence>(
          QStringLiteral("EvenementLimitationDemandeDePresence"))
{
    // Newest first.
    IndexHeure = DeclIndexUnique([](const TypeEvenementLimitationDemandeDePresence &a,
                                    const TypeEvenementLimitationDemandeDePresence &b, bool) {
        // Comparing b with a reverses the order. Both displays and the removal of the oldest
        // record depend on it.
        return XiComparer(b.HeureEvenement, a.HeureEvenement);
    });
}

TClassLimitationDemandeDePresence::TClassLimitationDemandeDePresence()
    : FDateSortieLimitationSignalerPresence(Maintenant()),
      FTableEvenementLimitationDemandeDePresence(
          std::make_unique<TXiEvenementLimitationDemandeDePresence>())
{
}

TClassLimitationDemandeDePresence::~TClassLimitationDemandeDePresence() = default;

namespace
{
// Whole seconds of the program's clock, counted from day zero.
qint64 Seconde(TDateTime aMoment)
{
    // Rounding to milliseconds first absorbs the error of the floating-point day: a moment stored
    // as 999.9999 ms becomes 1000 and falls in second 1, not second 0.
    return std::llround(aMoment * 86400000.0) / 1000;
}
} // namespace

quint32 TClassLimitationDemandeDePresence::PartParSource() const
{
    // The division is an integer one: a maximum of 200 gives 20, while the default of 5 gives 0
    // and is raised to 5.
    return std::max(PartMinimumParSource,
                    FNombreSignalerPresenceParSecondeMaximum / DiviseurPartParSource);
}

bool TClassLimitationDemandeDePresence::AutoriserSignalerPresence(quint32 aAdresseSource)
{
    const TDateTime maintenant = Maintenant();
    bool limitationFinie = false;
    if (FSignalerPresenceEnLimitation) {
        // Despite its name, this field holds the start of the limitation, so the difference is the
        // time already spent in it. With a delay of 10, a result of 10 is still refused and 11 is
        // accepted.
        const qint64 secondes =
            platform::SecondesEntre(maintenant, FDateSortieLimitationSignalerPresence);
        if (secondes <= qint64(FDelaiLimitationPourLesDemandesDePresenceEnSecondes))
            return false;
        // No timer ends a limitation: the first datagram after the delay does it, so EnLimitation
        // stays true as long as the port is quiet.
        FSignalerPresenceEnLimitation = false;
        FSecondeCourantePourSignalerPresence = 0;
        FNombreSignalerPresenceDansSecondeCourante = 0;
        limitationFinie = true;
    }

    // A source past its share is dropped before the global count: it spends only its own.
    const quint32 part = PartParSource();
    if (!FComptageParSource.Compter(aAdresseSource, Seconde(maintenant), part)) {
        FJournalSaturation.SignalerSourceSaturee(aAdresseSource, part, maintenant);
        return false;
    }
    // This datagram has been charged to its source but not to the port, whose count was just
    // reset.
    if (limitationFinie)
        return true;

    const quint16 seconde = quint16(platform::VersQDateTime(maintenant).time().second());
    // The first datagram of a new second resets the count to 0 and passes without raising it.
    if (seconde != FSecondeCourantePourSignalerPresence) {
        FSecondeCourantePourSignalerPresence = seconde;
        FNombreSignalerPresenceDansSecondeCourante = 0;
        return true;
    }

    ++FNombreSignalerPresenceDansSecondeCourante;
    // With a maximum of 5, the first datagram of a second leaves the count at 0, the next five
    // bring it to 5, and the seventh starts the limitation. As the share is then also 5, a single
    // source cannot get there alone.
    if (FNombreSignalerPresenceDansSecondeCourante <= FNombreSignalerPresenceParSecondeMaximum)
        return true;

    // The datagram that starts the limitation is still answered.
    DebuterLimitation(maintenant);
    FJournalSaturation.SignalerLimitation(FNombreSignalerPresenceParSecondeMaximum,
                                          FDelaiLimitationPourLesDemandesDePresenceEnSecondes,
                                          maintenant);
    return true;
}

void TClassLimitationDemandeDePresence::DebuterLimitation(TDateTime aMaintenant)
{
    FSignalerPresenceEnLimitation = true;
    FDateSortieLimitationSignalerPresence = aMaintenant;
    auto &table = *FTableEvenementLimitationDemandeDePresence;
    table.Ajouter(TypeEvenementLimitationDemandeDePresence{aMaintenant});
    // One record is added per call, so removing one is enough to hold the limit. The last rank is
    // the oldest start: the 21st record pushes out the first.
    if (table.Nombre() > std::size_t(NombreMaximumEvenements))
        table.Supprimer(table.IndexHeure->ParRang(table.IndexHeure->Nombre()));
}

QString
TClassLimitationDemandeDePresence::ProduireChainePourAffichageEvenementLimitationDemandeDePresence()
    const
{
    QString resultat;
    // A semicolon follows each date, including the last, and an empty history gives an empty text.
    for (const auto lu : *FTableEvenementLimitationDemandeDePresence->IndexHeure)
        resultat += platform::FormatDateHeure(lu.Enregistrement.HeureEvenement) + QLatin1Char(';');
    return resultat;
}

QString TClassLimitationDemandeDePresence::
    ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence() const
{
    const auto &index = *FTableEvenementLimitationDemandeDePresence->IndexHeure;
    // Without this return, an empty history would show a title above a table with no rows.
    if (index.Nombre() == 0)
        return QString();
    // The class names used here are those of the style sheet that TJournalConnexions writes at the
    // head of its page. The title spans both columns, date and time.
    QString resultat = QStringLiteral("<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>"
                                      "<TR><TD COLSPAN=2 class=titreborddroit>");
    resultat += platform::Texte(ressources::SEC_SaturationServeur);
    resultat += QStringLiteral("</TD></TR>");
    for (const auto lu : index) {
        resultat += QStringLiteral("<TR><TD class=contenubordgauche >");
        resultat += platform::FormatDate(lu.Enregistrement.HeureEvenement);
        resultat += QStringLiteral("</TD><TD class=contenuborddroit>");
        resultat += platform::FormatHeure(lu.Enregistrement.HeureEvenement);
        resultat += QStringLiteral("</TD></TR>");
    }
    resultat += QStringLiteral("</TABLE><BR>");
    return resultat;
}
