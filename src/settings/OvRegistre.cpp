/*
 * Gives typed access to registry values and sub-keys in the machine or user scope. The
 * single-scope public methods pick a scope, a path and a default, then hand over to the private
 * method for the operation and value type. That method clears the error state, sets up a store
 * object for the one call, checks or creates the key, does the work and records a failure. The
 * short forms take their path from FPath, so SetPath must come first. The two-scope methods chain
 * two such calls, which leaves the error state of the second.
 */
#include "settings/OvRegistre.h"

#include "core/FormatTexte.h"
#include "settings/Const_Parametres.h"

namespace ovregistre
{

namespace
{

// RA_Defaut and a value outside the enum both give the default view.
platform::VueRegistre Vue(TypeRegistreAlternatif aAlternate)
{
    switch (aAlternate) {
    case RA_Registre32:
        return platform::VueRegistre::Registre32;
    case RA_Registre64:
        return platform::VueRegistre::Registre64;
    default:
        return platform::VueRegistre::Defaut;
    }
}

// Adds exactly one backslash, so aChemin comes without a trailing one: "Software\A" and "B" give
// "Software\A\B".
QString SousCle(const QString &aChemin, const QString &aNom)
{
    return aChemin + QLatin1Char('\\') + aNom;
}

// A string value is read up to its first NUL, as a zero-terminated buffer would give it.
QString JusquAuPremierNul(const QString &aTexte)
{
    const qsizetype nul = aTexte.indexOf(QChar(0));
    return nul < 0 ? aTexte : aTexte.left(nul);
}

} // namespace

void TRegistre::EffacerErreur()
{
    FWasError = false;
    FErrorMessage.clear();
}

void TRegistre::Erreur(const QString &aMessage)
{
    FWasError = true;
    FErrorMessage = aMessage;
}

// Tests that the key exists without creating it, and records the failure itself. A caller that
// gets false has only to return, since the message with the path and the store's code is already
// set.
bool TRegistre::Ouvrir(platform::TRegistreStockage &aStockage, const QString &aChemin)
{
    if (aStockage.CleExiste(aChemin))
        return true;
    Erreur(FormaterTexte(platform::Texte(ressources::RG_EchecOuvertureCle),
                         {aChemin, aStockage.CodeErreur()}));
    return false;
}

// The create call runs only when the key is missing, as || stops at the first success. Writes come
// through here; reads and deletions use Ouvrir, so they leave no new key behind.
bool TRegistre::OuvrirOuCreer(platform::TRegistreStockage &aStockage, const QString &aChemin)
{
    if (aStockage.CleExiste(aChemin) || aStockage.OuvrirCle(aChemin, true))
        return true;
    Erreur(FormaterTexte(platform::Texte(ressources::RG_EchecCreationCle),
                         {aChemin, aStockage.CodeErreur()}));
    return false;
}

// ---------------------------------------------------------------- one scope

QString TRegistre::LireChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                              const QString &aDefaut, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (!Ouvrir(stockage, aChemin))
        return aDefaut;
    const QString valeur = stockage.LireChaine(aChemin, aNom);
    // Not constant, since an oversized string turns a successful read into an error. At 2 bytes
    // per unit against a limit of 255, 127 units (254 bytes) pass and 128 units (256 bytes) give
    // code 234.
    qint32 code = stockage.CodeErreur();
    // The data is the string's UTF-16 units without a terminating NUL; it must fit the
    // fixed query buffer.
    if (code == platform::ERREUR_REGISTRE_AUCUNE && valeur.size() * 2 > TAILLE_MAX_CHAINE_OCTETS)
        code = ERREUR_REGISTRE_DONNEES_EN_PLUS;
    if (code != platform::ERREUR_REGISTRE_AUCUNE) {
        Erreur(FormaterTexte(platform::Texte(ressources::RG_LectureChaineImpossible),
                             {aChemin, aNom, code}));
        return aDefaut;
    }
    // Cut only after the size test, which also counts the units behind a NUL: a 200-unit value is
    // refused even if its first NUL is at index 3.
    return JusquAuPremierNul(valeur);
}

qint32 TRegistre::LireEntier(Portee aPortee, const QString &aChemin, const QString &aNom,
                             qint32 aDefaut, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (!Ouvrir(stockage, aChemin))
        return aDefaut;
    const quint32 valeur = stockage.LireEntier32(aChemin, aNom);
    // The store's error flag decides, because 0 is also a legitimate stored value.
    if (stockage.Erreur()) {
        Erreur(FormaterTexte(platform::Texte(ressources::RG_CleIntrouvable), {aNom, aChemin}));
        return aDefaut;
    }
    // The reverse of the cast in EcrireEntier: a stored 4294967295 comes back as -1.
    return static_cast<qint32>(valeur);
}

// aValeur is assigned only in the last step, so both early returns keep the caller's list;
// LireClefsMultiStr relies on this. A value holding just empty strings is a success and gives an
// empty list.
void TRegistre::LireMultiChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                                QStringList &aValeur, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (!Ouvrir(stockage, aChemin))
        return;
    const QStringList liste = stockage.LireMultiChaine(aChemin, aNom);
    if (stockage.Erreur()) {
        const qint32 code = stockage.CodeErreur();
        Erreur(FormaterTexte(platform::Texte(ressources::RG_ErreurLectureMultiChaine),
                             {aChemin, aNom, code, platform::TexteErreurRegistre(code)}));
        return;
    }
    // The value is a run of NUL-terminated strings: an empty string, or a NUL inside one,
    // only separates.
    aValeur = liste.join(QChar(0)).split(QChar(0), Qt::SkipEmptyParts);
}

// The && keeps the two failures apart: when the key cannot be created, OuvrirOuCreer has set its
// message and the write is not tried, so the write message does not replace it.
void TRegistre::EcrireChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                             const QString &aValeur, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (OuvrirOuCreer(stockage, aChemin) && !stockage.EcrireChaine(aChemin, aNom, aValeur))
        Erreur(FormaterTexte(platform::Texte(ressources::RG_EchecEcritureValeur), {aChemin, aNom}));
}

void TRegistre::EcrireEntier(Portee aPortee, const QString &aChemin, const QString &aNom,
                             qint32 aValeur, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (OuvrirOuCreer(stockage, aChemin) &&
        !stockage.EcrireEntier32(aChemin, aNom, static_cast<quint32>(aValeur)))
        Erreur(FormaterTexte(platform::Texte(ressources::RG_EchecEcritureValeur), {aChemin, aNom}));
}

// Empty strings are passed to the store as given, but LireMultiChaine drops them: "a", "", "b"
// reads back as "a", "b".
void TRegistre::EcrireMultiChaine(Portee aPortee, const QString &aChemin, const QString &aNom,
                                  const QStringList &aValeur, TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (OuvrirOuCreer(stockage, aChemin) && !stockage.EcrireMultiChaine(aChemin, aNom, aValeur))
        Erreur(FormaterTexte(platform::Texte(ressources::RG_EchecEcritureValeur), {aChemin, aNom}));
}

// Here aNom names a sub-key of aChemin, while in the reads and writes it names a value. The parent
// path must exist; it is not created for a deletion.
void TRegistre::Detruire(Portee aPortee, const QString &aChemin, const QString &aNom,
                         TypeRegistreAlternatif aAlternate)
{
    EffacerErreur();
    platform::TRegistreStockage stockage(aPortee, Vue(aAlternate));
    if (!Ouvrir(stockage, aChemin))
        return;
    // Like the system's key deletion: a key that still has sub-keys stays.
    const QString sousCle = SousCle(aChemin, aNom);
    if (stockage.CleExiste(sousCle) && stockage.SousCles(sousCle).isEmpty())
        stockage.SupprimerCle(sousCle);
}

// ---------------------------------------------------------------- public family

QString TRegistre::LireMachineClef(const QString &aChemin, const QString &NomCle,
                                   TypeRegistreAlternatif aAlternate)
{
    // With an empty default, a failed read and an empty value look alike; WasError tells them
    // apart.
    return LireChaine(Portee::Machine, aChemin, NomCle, QString(), aAlternate);
}

QString TRegistre::LireUserClef(const QString &aChemin, const QString &NomCle,
                                TypeRegistreAlternatif aAlternate)
{
    return LireChaine(Portee::Utilisateur, aChemin, NomCle, QString(), aAlternate);
}

QString TRegistre::LireMachineClefStr(const QString &NomCle, const QString &Valeur,
                                      TypeRegistreAlternatif aAlternate)
{
    return LireChaine(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

QString TRegistre::LireUserClefStr(const QString &NomCle, const QString &Valeur,
                                   TypeRegistreAlternatif aAlternate)
{
    return LireChaine(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

qint32 TRegistre::LireMachineClefInt(const QString &NomCle, qint32 Valeur,
                                     TypeRegistreAlternatif aAlternate)
{
    return LireEntier(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

qint32 TRegistre::LireUserClefInt(const QString &NomCle, qint32 Valeur,
                                  TypeRegistreAlternatif aAlternate)
{
    return LireEntier(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::LireMachineClefMultiStr(const QString &NomCle, QStringList &Valeur,
                                        TypeRegistreAlternatif aAlternate)
{
    LireMultiChaine(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::LireUserClefMultiStr(const QString &NomCle, QStringList &Valeur,
                                     TypeRegistreAlternatif aAlternate)
{
    LireMultiChaine(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireMachineClef(const QString &aChemin, const QString &NomCle,
                                  const QString &Valeur, TypeRegistreAlternatif aAlternate)
{
    EcrireChaine(Portee::Machine, aChemin, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireUserClef(const QString &aChemin, const QString &NomCle, const QString &Valeur,
                               TypeRegistreAlternatif aAlternate)
{
    EcrireChaine(Portee::Utilisateur, aChemin, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireMachineClefStr(const QString &NomCle, const QString &Valeur,
                                     TypeRegistreAlternatif aAlternate)
{
    EcrireChaine(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireMachineClefInt(const QString &NomCle, qint32 Valeur,
                                     TypeRegistreAlternatif aAlternate)
{
    EcrireEntier(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireMachineClefMultiStr(const QString &NomCle, const QStringList &Valeur,
                                          TypeRegistreAlternatif aAlternate)
{
    EcrireMultiChaine(Portee::Machine, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireUserClefStr(const QString &NomCle, const QString &Valeur,
                                  TypeRegistreAlternatif aAlternate)
{
    EcrireChaine(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireUserClefInt(const QString &NomCle, qint32 Valeur,
                                  TypeRegistreAlternatif aAlternate)
{
    EcrireEntier(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::EcrireUserClefMultiStr(const QString &NomCle, const QStringList &Valeur,
                                       TypeRegistreAlternatif aAlternate)
{
    EcrireMultiChaine(Portee::Utilisateur, FPath, NomCle, Valeur, aAlternate);
}

void TRegistre::DetruireMachineClef(const QString &aChemin, const QString &NomCle,
                                    TypeRegistreAlternatif aAlternate)
{
    Detruire(Portee::Machine, aChemin, NomCle, aAlternate);
}

// A view or no second argument selects this overload; two strings select the one whose first
// argument is the path.
void TRegistre::DetruireMachineClef(const QString &NomCle, TypeRegistreAlternatif aAlternate)
{
    Detruire(Portee::Machine, FPath, NomCle, aAlternate);
}

void TRegistre::DetruireUserClef(const QString &aChemin, const QString &NomCle,
                                 TypeRegistreAlternatif aAlternate)
{
    Detruire(Portee::Utilisateur, aChemin, NomCle, aAlternate);
}

void TRegistre::DetruireUserClef(const QString &NomCle, TypeRegistreAlternatif aAlternate)
{
    Detruire(Portee::Utilisateur, FPath, NomCle, aAlternate);
}

// ---------------------------------------------------------------- both scopes

QString TRegistre::LireClefsStr(const QString &NomCle, const QString &Valeur,
                                TypeOrdreLectureClefs Ordre)
{
    switch (Ordre) {
    case OLC_MachineUser:
        // The inner machine read runs first and its result becomes the default of the user read.
        // Machine "A" and user "B" give "B"; without a user value "A" remains, and without either,
        // Valeur. When "A" remains, WasError is true although a stored value came back, since the
        // user read ran last.
        return LireUserClefStr(NomCle, LireMachineClefStr(NomCle, Valeur));
    case OLC_UserMachine:
        return LireMachineClefStr(NomCle, LireUserClefStr(NomCle, Valeur));
    }
    // Reached only with an Ordre outside the enum: no read has run to clear an earlier error, so
    // it is done here.
    EffacerErreur();
    return Valeur;
}

void TRegistre::LireClefsMultiStr(const QString &NomCle, QStringList &Valeur,
                                  TypeOrdreLectureClefs Ordre)
{
    switch (Ordre) {
    case OLC_MachineUser:
        // The second read replaces the first list instead of merging with it, and leaves it in
        // place on failure. Machine {A, B} and user {C} give {C}; without a user value {A, B}
        // stays.
        LireMachineClefMultiStr(NomCle, Valeur);
        LireUserClefMultiStr(NomCle, Valeur);
        return;
    case OLC_UserMachine:
        LireUserClefMultiStr(NomCle, Valeur);
        LireMachineClefMultiStr(NomCle, Valeur);
        return;
    }
    EffacerErreur();
}

void TRegistre::EcrireClefsInt(const QString &NomCle, qint32 Valeur)
{
    // Both writes are tried, whatever the first one gives. The machine write clears the error
    // state again, so WasError afterwards speaks for the machine scope alone.
    EcrireUserClefInt(NomCle, Valeur);
    EcrireMachineClefInt(NomCle, Valeur);
}

void TRegistre::EcrireClefsMultiStr(const QString &NomCle, const QStringList &Valeur)
{
    EcrireUserClefMultiStr(NomCle, Valeur);
    EcrireMachineClefMultiStr(NomCle, Valeur);
}

void TRegistre::DetruireClefs(const QString &NomCle)
{
    // FPath is used in both scopes. If it is missing in the machine scope, an error is set even
    // when the user sub-key was deleted.
    DetruireUserClef(NomCle);
    DetruireMachineClef(NomCle);
}

} // namespace ovregistre
