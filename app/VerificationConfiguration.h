#pragma once
// The check of a settings file (zebrelais --verifier-configuration, and the warnings at
// start): every element the relay does not know, and every value it will not use as written,
// with what it uses instead. The findings are for the operator, in the log's language.
#include <QString>
#include <QStringList>

struct TVerificationConfiguration {
    // The file cannot be used at all (unreadable, not XML, another root): the relay would
    // set it aside and start from its defaults.
    bool Inutilisable = false;
    QStringList Constats;
};

TVerificationConfiguration VerifierConfiguration(const QString &aFichier);
