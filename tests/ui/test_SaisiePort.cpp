// The port entry rules of the client window, for both protocols.
#include "ui/SaisiePort.h"

#include <gtest/gtest.h>

// Runs one table of entries through VerifierSaisiePort and compares the three parts of its result.
// Acceptance and message are independent: a refusal comes with an explanation, but an accepted
// entry may also carry a warning, as 8080 does. An entry that is not made of digits is taken for a
// service name, so "-1" is looked up as a service and accepted with a warning, not refused as a
// number. The 30-digit entry is too large for an integer, yet must still be reported as an invalid
// port.
TEST(PortEntry, NumbersServiceNamesAndLimits)
{
    const QString reserve = QStringLiteral(
        "%1 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
        "compatibilité avec d'autres applications.");
    const struct {
        QString Saisie;
        TypeProtocolePort Protocole;
        bool Accepte;
        // The text to keep in the field: spaces are removed, so " 65 535 " becomes "65535", but a
        // service name is not replaced by its number and a refused entry is not erased.
        QString Texte;
        // Empty when there is nothing to say, as for 55300; 49151 still gets the warning.
        QString Message;
    } cas[] = {
        {QStringLiteral("55300"), TypeProtocolePort::Tcp, true, QStringLiteral("55300"), {}},
        {QStringLiteral(" 65 535 "), TypeProtocolePort::Udp, true, QStringLiteral("65535"), {}},
        {QStringLiteral("8080"), TypeProtocolePort::Tcp, true, QStringLiteral("8080"),
         reserve.arg(8080)},
        {QStringLiteral("49151"), TypeProtocolePort::Udp, true, QStringLiteral("49151"),
         reserve.arg(49151)},
        {QStringLiteral("0"), TypeProtocolePort::Tcp, false, QStringLiteral("0"),
         QStringLiteral("0 n'est pas un numéro de port valide.")},
        {QStringLiteral("70000"), TypeProtocolePort::Udp, false, QStringLiteral("70000"),
         QStringLiteral("70000 n'est pas un numéro de port valide.")},
        {QStringLiteral("123456789012345678901234567890"), TypeProtocolePort::Tcp, false,
         QStringLiteral("123456789012345678901234567890"),
         QStringLiteral("123456789012345678901234567890 n'est pas un numéro de port valide.")},
        // A service of the protocol: its port decides.
        {QStringLiteral("http"), TypeProtocolePort::Tcp, true, QStringLiteral("http"),
         reserve.arg(80)},
        {QStringLiteral("serveur-zeb"), TypeProtocolePort::Udp, true, QStringLiteral("serveur-zeb"),
         QStringLiteral("Impossible de trouver le service serveur-zeb. Vérifier l'orthographe ou "
                        "définir le service.")},
        {QStringLiteral("-1"), TypeProtocolePort::Tcp, true, QStringLiteral("-1"),
         QStringLiteral("Impossible de trouver le service -1. Vérifier l'orthographe ou définir "
                        "le service.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(qPrintable(c.Saisie));
        const TResultatSaisiePort resultat = VerifierSaisiePort(c.Saisie, c.Protocole);
        EXPECT_EQ(resultat.Accepte, c.Accepte);
        EXPECT_EQ(resultat.Texte, c.Texte);
        EXPECT_EQ(resultat.Message, c.Message);
    }
}

TEST(PortEntry, TextIsCutToThirtyCharactersBeforeSpacesGo)
{
    // "4 9 5 0 0" takes 9 characters, so the cut at 30 leaves room for 21 of the 40 nines;
    // removing the 4 spaces then gives 26 characters. Removing the spaces first would have kept 25
    // nines.
    const QString saisie = QStringLiteral("4 9 5 0 0") + QString(40, QLatin1Char('9'));
    EXPECT_EQ(VerifierSaisiePort(saisie, TypeProtocolePort::Tcp).Texte,
              QStringLiteral("49500") + QString(21, QLatin1Char('9')));
}
