#pragma once
// The application's registry class and its single instance, rooted at the program's key
// "Software\Orvane\<application>\<major>.<minor>\" with the sub-keys "Session" and "Client"
// in the user scope of the registry store.
//
// No operation raises: a failure sets WasError (with a text in ErrorMessage) and leaves the
// result empty.
#include "shell/Type_Version.h"

#include <QString>

namespace registre
{

// Longest string value data that a read accepts, in bytes (the query buffer's size).
inline constexpr int TAILLE_MAX_VALEUR_OCTETS = 0x3FFF;

class TRegistre
{
public:
    bool WasError() const { return FWasError; }
    const QString &ErrorMessage() const { return FErrorMessage; }

    // String value of the machine scope, of the user scope.
    QString LireClef(const QString &aChemin, const QString &aNom);
    QString LireUserClef(const QString &aChemin, const QString &aNom);
    // Writes a string value, creating the key when missing.
    void EcrireClef(const QString &aChemin, const QString &aNom, const QString &Value);
    void EcrireUserClef(const QString &aChemin, const QString &aNom, const QString &Value);

    // The program's root key, ending with a backslash.
    const QString &Racine() const { return FRacine; }
    void DefinirRacine(const QString &aRacine) { FRacine = aRacine; }

private:
    QString Lire(bool aMachine, const QString &aChemin, const QString &aNom);
    void Ecrire(bool aMachine, const QString &aChemin, const QString &aNom, const QString &aValeur);

    bool FWasError = false;
    QString FErrorMessage;
    QString FRacine;
};

// "Software\Orvane\" + application name + "\" + the first two version numbers joined by "."
// + "\" ("Software\Orvane\ZEB\20.0\").
QString RacineRegistre(const TypeVersion &aVersion);

// Creates the single instance (replacing an earlier one) with the root of aVersion, then
// writes "NombreBasesMemorisees" as half of aNombreBasesDefaut when it is empty or missing.
void InitialiserRegistre(const TypeVersion &aVersion, int aNombreBasesDefaut);
// The single instance; nullptr before InitialiserRegistre and after LibererRegistre.
TRegistre *Registre();
void LibererRegistre();

// User values under root + "Session" and root + "Client"; the reads give an empty text on
// any failure, also before InitialiserRegistre.
QString LireValeurSession(const QString &aNom);
void EcrireValeurSession(const QString &aNom, const QString &aTexte);
QString LireValeurClient(const QString &aNom);

} // namespace registre
