#pragma once
// The security parameters text: entries separated by ";", the first one "version 1.0", each
// later one a type and its values separated by ":" ("NiveauSecurite:3",
// "BOOLEAN:GererParInterdiction:1", "IP:10.0.0.1:10.0.0.9:<category>:<interdiction>").
// Shared by the security parameters object, which applies it, and the windows, which build
// and read it.
#include "platform/Exception.h"
#include "security/Type_BlackListage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace texte_parametres_securite
{
inline constexpr const char *Version = "version 1.0";
inline constexpr const char *NiveauSecurite = "NiveauSecurite";
inline constexpr const char *Booleen = "BOOLEAN";
inline constexpr const char *IP = "IP";
inline constexpr const char *GererParInterdiction = "GererParInterdiction";
inline constexpr const char *FiltrageDesApplications = "FiltrageDesApplications";
inline constexpr QChar SeparateurEntrees = u';';
inline constexpr QChar SeparateurValeurs = u':';
} // namespace texte_parametres_securite

// A text that is not a decimal integer: "''abc'' n'est pas une valeur entière valide".
class EConversionEntier : public Exception
{
public:
    explicit EConversionEntier(const QString &ATexte);
};

// Reads an optionally signed decimal 32-bit integer (leading spaces allowed); raises
// EConversionEntier otherwise.
qint32 LireEntierDecimal(const QString &ATexte);

// "ParametreSecuriteClientServeur_AdressePrivilegiee" and back. Names are compared exactly;
// an unknown name reads as ParametreSecuriteClientServeur_Erreur.
QString NomParametreSecuriteClientServeur(TypeParametreSecuriteClientServeur AValeur);
TypeParametreSecuriteClientServeur LireParametreSecuriteClientServeur(const QString &ANom);

// The entries after the version, each split at ":" (type first), up to the first empty
// entry. AVersionReconnue tells whether the first entry was "version 1.0"; when it was not,
// no entry is returned.
QList<QStringList> DecouperParametresSecurite(const QString &ATexte, bool *AVersionReconnue);

// Entries, each with its closing ";".
QString EntreeVersion();
QString EntreeNiveauSecurite(qint32 ANiveau);
QString EntreeBooleen(const QString &ANom, bool AValeur);
QString EntreeIP(const QString &ADebut, const QString &AFin,
                 TypeParametreSecuriteClientServeur ACategorie,
                 TypeParametreSecuriteClientServeur AInterdiction);

// Version, level 3, management by interdiction, no application filtering.
QString TexteParametresSecuriteParDefaut();
