#pragma once
// The relay's password on the service's command line. The stored password travels in a
// reversible printable form (no space, no double quote); an installed service receives it
// through a root-only credential file, and its command line only names that credential.
#include <QString>
#include <QStringList>

// Printable form of a password, and back (an empty string for a malformed form).
QString BrouillerMotDePasse(const QString &aMotDePasse);
QString DebrouillerMotDePasse(const QString &aForme);

// The positional parameters of an extra command line written as ` "a" "b" "c"`.
QStringList ParametresPositionnelsService(const QString &aLigne);
// The same line with its third parameter replaced by the credential reference.
QString RemplacerMotDePasseParReference(const QString &aLigne);
// Name of the credential that holds the password form.
QString NomCredentialMotDePasse();
// The password given as the third positional parameter: its printable form; the credential
// reference "@credential:<nom>", read from the folder systemd gives ($CREDENTIALS_DIRECTORY);
// "@fichier:<chemin>", the form in a file; or "@env:<VARIABLE>", the form in the environment.
QString LireMotDePasseService(const QString &aParametre);
