#pragma once
// The address lists as the security settings page edits them: one record per listed range
// (Interdiction 1) or application interdiction (Interdiction
// ParametreSecuriteClientServeur_AdresseClient, empty start and end).
#include "core/Xi.h"
#include "security/Type_BlackListage.h"

#include <QString>

struct TypeEnregistrementParametreSecuriteClientServeur {
    QString IP1;
    QString IP2;
    quint32 TypeAdresse = 0;
    quint32 Interdiction = 0;
};

class TXiEnregistrementParametreSecuriteClientServeur
    : public TXi<TypeEnregistrementParametreSecuriteClientServeur>
{
public:
    TXiEnregistrementParametreSecuriteClientServeur();
    // By category; entries of one category keep the order they were added in.
    TIndexComparaison<TypeEnregistrementParametreSecuriteClientServeur> *IndexTypeAdresse;
    // Unique (IP1, IP2 without regard to case, TypeAdresse, Interdiction).
    TIndexComparaison<TypeEnregistrementParametreSecuriteClientServeur> *IndexCle;
};
