/*
 * Strips the white space, then sends the text down one of two paths: a service name, which is kept
 * in either case, or a number, which is checked against the range and stored in normal form.
 */
#include "ui/VerificationPort.h"

#include "ui/Const_FenetresConnexion.h"

#include <QRegularExpression>

namespace
{
constexpr qint64 PremierPortLibre = 49152;
constexpr qint64 DernierPort = 65535;
} // namespace

TypeVerificationPort VerifierPort(const QString &aSaisie, TypeProtocolePort aProtocole)
{
    QString texte = aSaisie;
    texte.removeIf([](QChar c) { return c.isSpace(); });

    // A sign is allowed so that "-5" is refused as a number instead of being looked up as a
    // service name.
    static const QRegularExpression nombre(QStringLiteral("^[+-]?[0-9]+$"));
    if (!nombre.match(texte).hasMatch()) {
        // A service name: the protocol by its name, then by its number.
        if (PortDuServiceProtocole(texte, aProtocole))
            return {true, texte, QString()};
        return {true, texte, platform::Texte(ressources::PC_ServiceIntrouvable).arg(texte)};
    }

    bool lu = false;
    const qint64 port = texte.toLongLong(&lu);
    if (!lu || port < 1 || port > DernierPort)
        // A number too long to read is shown as typed.
        return {
            false, QString(),
            platform::Texte(ressources::PC_PortInvalide).arg(lu ? QString::number(port) : texte)};
    // Rewriting the number drops signs and leading zeros: "+0080" is stored as "80".
    const QString valeur = QString::number(port);
    if (port < PremierPortLibre)
        return {true, valeur, platform::Texte(ressources::PC_PortReserve).arg(port)};
    return {true, valeur, QString()};
}
