#pragma once
// What makes a downloaded installer trustworthy before it may run: an Ed25519 detached
// signature checked against the maker's public key, or, without a key, an installer that
// came over HTTPS named by a service answer that came over HTTPS too.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace majauto
{

enum class ModeVerification { Signature, Https, Impossible };

// The check an installer at aInstallateur must pass, named by the service at aService.
// With a key, the signature is always required; without one, both addresses must be
// HTTPS (an answer that came over plain HTTP could name any HTTPS host).
ModeVerification ChoisirVerification(const QUrl &aInstallateur, const QUrl &aService,
                                     bool aCleConfiguree);

// The address of an installer's detached signature: the installer's address + ".sig".
QUrl AdresseSignature(const QUrl &aInstallateur);

enum class ResultatSignature { Valide, Invalide, CleIllisible };

// Checks that aSignature (the 64 raw bytes, or their base64 text) signs the whole content
// of aFichier under aClePublique (PEM "PUBLIC KEY", or the base64 text of the 32 raw key
// bytes), which must be an Ed25519 key.
ResultatSignature VerifierSignature(const QString &aFichier, const QByteArray &aSignature,
                                    const QByteArray &aClePublique);

} // namespace majauto
