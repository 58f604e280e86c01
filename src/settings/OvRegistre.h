#pragma once
// General registry class: any key of the machine or user scope of the registry store, in a
// chosen registry view. The service installation reads and writes the service group order
// through it.
//
// No operation raises. Every operation first clears the error state; a failure sets
// WasError with a French text in ErrorMessage and gives the default (or empty) result.
// Views are accepted and passed on to the store, which keeps one store per scope. Unlike the
// system registry, reading a machine key does not need the right to write it.
#include "platform/RegistreStockage.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ovregistre
{

// Registry view added to every open or create.
enum TypeRegistreAlternatif : quint8 { RA_Defaut = 0, RA_Registre32 = 1, RA_Registre64 = 2 };
// Which scope the combined reads take first (the second one wins when it has a value).
enum TypeOrdreLectureClefs : quint8 { OLC_MachineUser = 0, OLC_UserMachine = 1 };

// Longest string value data that a read accepts, in bytes (the query buffer's size).
inline constexpr int TAILLE_MAX_CHAINE_OCTETS = 255;
// The system's "more data is available" code, given when a string exceeds that buffer.
inline constexpr qint32 ERREUR_REGISTRE_DONNEES_EN_PLUS = 234;

class TRegistre
{
public:
    // Key path of the operations that take no path.
    void SetPath(const QString &aPath) { FPath = aPath; }

    bool WasError() const { return FWasError; }
    const QString &ErrorMessage() const { return FErrorMessage; }

    // ---- Reads ----
    QString LireMachineClef(const QString &aChemin, const QString &NomCle,
                            TypeRegistreAlternatif aAlternate = RA_Defaut);
    QString LireUserClef(const QString &aChemin, const QString &NomCle,
                         TypeRegistreAlternatif aAlternate = RA_Defaut);
    QString LireMachineClefStr(const QString &NomCle, const QString &Valeur,
                               TypeRegistreAlternatif aAlternate = RA_Defaut);
    QString LireUserClefStr(const QString &NomCle, const QString &Valeur,
                            TypeRegistreAlternatif aAlternate = RA_Defaut);
    qint32 LireMachineClefInt(const QString &NomCle, qint32 Valeur,
                              TypeRegistreAlternatif aAlternate = RA_Defaut);
    qint32 LireUserClefInt(const QString &NomCle, qint32 Valeur,
                           TypeRegistreAlternatif aAlternate = RA_Defaut);
    // Valeur is refilled with the value's non-empty strings on success, untouched on failure.
    void LireMachineClefMultiStr(const QString &NomCle, QStringList &Valeur,
                                 TypeRegistreAlternatif aAlternate = RA_Defaut);
    void LireUserClefMultiStr(const QString &NomCle, QStringList &Valeur,
                              TypeRegistreAlternatif aAlternate = RA_Defaut);

    // ---- Writes (create the key when missing) ----
    void EcrireMachineClef(const QString &aChemin, const QString &NomCle, const QString &Valeur,
                           TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireUserClef(const QString &aChemin, const QString &NomCle, const QString &Valeur,
                        TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireMachineClefStr(const QString &NomCle, const QString &Valeur,
                              TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireMachineClefInt(const QString &NomCle, qint32 Valeur,
                              TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireMachineClefMultiStr(const QString &NomCle, const QStringList &Valeur,
                                   TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireUserClefStr(const QString &NomCle, const QString &Valeur,
                           TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireUserClefInt(const QString &NomCle, qint32 Valeur,
                           TypeRegistreAlternatif aAlternate = RA_Defaut);
    void EcrireUserClefMultiStr(const QString &NomCle, const QStringList &Valeur,
                                TypeRegistreAlternatif aAlternate = RA_Defaut);

    // ---- Deletion of the sub-key NomCle of a path (of Path in the short forms) ----
    // Only the opening of the path is reported; a sub-key that is missing or still has
    // sub-keys of its own is left without an error.
    void DetruireMachineClef(const QString &aChemin, const QString &NomCle,
                             TypeRegistreAlternatif aAlternate = RA_Defaut);
    void DetruireMachineClef(const QString &NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);
    void DetruireUserClef(const QString &aChemin, const QString &NomCle,
                          TypeRegistreAlternatif aAlternate = RA_Defaut);
    void DetruireUserClef(const QString &NomCle, TypeRegistreAlternatif aAlternate = RA_Defaut);

    // ---- Both scopes, default view ----
    QString LireClefsStr(const QString &NomCle, const QString &Valeur, TypeOrdreLectureClefs Ordre);
    void LireClefsMultiStr(const QString &NomCle, QStringList &Valeur, TypeOrdreLectureClefs Ordre);
    // User value first, then machine value.
    void EcrireClefsInt(const QString &NomCle, qint32 Valeur);
    void EcrireClefsMultiStr(const QString &NomCle, const QStringList &Valeur);
    // User sub-key first, then machine sub-key.
    void DetruireClefs(const QString &NomCle);

private:
    using Portee = platform::PorteeRegistre;

    void EffacerErreur();
    void Erreur(const QString &aMessage);
    bool Ouvrir(platform::TRegistreStockage &aStockage, const QString &aChemin);
    bool OuvrirOuCreer(platform::TRegistreStockage &aStockage, const QString &aChemin);

    QString LireChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                       const QString &aDefaut, TypeRegistreAlternatif aAlternate);
    qint32 LireEntier(Portee aPortee, const QString &aChemin, const QString &aNom, qint32 aDefaut,
                      TypeRegistreAlternatif aAlternate);
    void LireMultiChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                         QStringList &aValeur, TypeRegistreAlternatif aAlternate);
    void EcrireChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                      const QString &aValeur, TypeRegistreAlternatif aAlternate);
    void EcrireEntier(Portee aPortee, const QString &aChemin, const QString &aNom, qint32 aValeur,
                      TypeRegistreAlternatif aAlternate);
    void EcrireMultiChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                           const QStringList &aValeur, TypeRegistreAlternatif aAlternate);
    void Detruire(Portee aPortee, const QString &aChemin, const QString &aNom,
                  TypeRegistreAlternatif aAlternate);

    QString FPath;
    bool FWasError = false;
    QString FErrorMessage;
};

} // namespace ovregistre
