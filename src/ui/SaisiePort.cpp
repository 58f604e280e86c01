/*
 * VerifierSaisiePort turns the typed text into a number, directly or through the service lookup,
 * then sorts it into refused, accepted with a warning or accepted silently. It displays nothing
 * itself; SaisirPort calls it and picks the box from Accepte and Message.
 */
#include "ui/SaisiePort.h"

#include "core/FormatTexte.h"
#include "platform/I_BoiteMessage.h"
#include "ui/Const_EcranClient.h"

#include <optional>

namespace
{

constexpr qint64 PORT_MAX = 65535;
constexpr qint64 PREMIER_PORT_LIBRE = 49152;

// Accepts ASCII digits alone, so a sign, another script's digits or an empty text all go to the
// service lookup.
bool EstDecimal(const QString &aTexte)
{
    if (aTexte.isEmpty())
        return false;
    for (const QChar c : aTexte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TResultatSaisiePort VerifierSaisiePort(const QString &aSaisie, TypeProtocolePort aProtocole)
{
    TResultatSaisiePort resultat;
    // The cut comes before the spaces are removed, so typed spaces count towards the 30
    // characters.
    resultat.Texte = aSaisie.left(LONGUEUR_MAX_SAISIE_PORT);
    resultat.Texte.remove(QLatin1Char(' '));
    qint64 numero = 0;
    if (EstDecimal(resultat.Texte)) {
        bool ok = false;
        numero = resultat.Texte.toLongLong(&ok);
        // Too many digits for any integer is above 65535 all the same.
        if (!ok)
            numero = PORT_MAX + 1;
    } else if (const auto port = PortDuServiceProtocole(resultat.Texte, aProtocole)) {
        numero = *port;
    } else {
        resultat.Accepte = true;
        resultat.Message =
            FormaterTexte(platform::Texte(ressources::EC_ServiceIntrouvable), {resultat.Texte});
        return resultat;
    }
    // A service registered with port 0 is refused here as well. An entry of "70000" is refused,
    // "8080" passes with the reserved warning below, and "50000" passes without a message.
    if (numero == 0 || numero > PORT_MAX) {
        // Digits beyond any integer are shown as typed.
        const QString texte = platform::Texte(ressources::EC_PortInvalide);
        resultat.Message = EstDecimal(resultat.Texte) && numero > PORT_MAX
                               ? QString(texte).replace(QStringLiteral("%d"), resultat.Texte)
                               : FormaterTexte(texte, {numero});
        return resultat;
    }
    resultat.Accepte = true;
    if (numero < PREMIER_PORT_LIBRE)
        resultat.Message = FormaterTexte(platform::Texte(ressources::EC_PortReserve), {numero});
    return resultat;
}

TResultatSaisiePort SaisirPort(const QString &aSaisie, TypeProtocolePort aProtocole)
{
    TResultatSaisiePort resultat = VerifierSaisiePort(aSaisie, aProtocole);
    if (!resultat.Message.isEmpty()) {
        if (resultat.Accepte)
            platform::BoiteMessage().Afficher(platform::TypeBoiteMessage::Avertissement, QString(),
                                              resultat.Message, {platform::BoutonMessage::Ok},
                                              platform::BoutonMessage::Ok);
        else
            platform::AfficherErreur(QString(), resultat.Message);
    }
    return resultat;
}
