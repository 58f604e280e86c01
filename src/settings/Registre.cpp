/*
 * Reads and writes string values of a registry store through one process-wide TRegistre, whose
 * root key is derived from the program's version. The Session and Client functions append their
 * sub-key to that root and work in the user scope. Every access ends in Lire or Ecrire, which open
 * their own store object and restart the error state, so WasError and ErrorMessage describe the
 * latest call alone. InitialiserRegistre has to run first: until then reads give an empty text and
 * session writes do nothing.
 */
#include "settings/Registre.h"

#include "core/FormatTexte.h"
#include "platform/RegistreStockage.h"
#include "settings/Const_Parametres.h"
#include "settings/OvRegistre.h"

#include <QStringList>
#include <memory>

namespace registre
{

namespace
{

// Sole owner of the object. Registre() hands out a bare pointer, which dangles once this is reset
// or replaced.
std::unique_ptr<TRegistre> Instance;

platform::PorteeRegistre Portee(bool aMachine)
{
    return aMachine ? platform::PorteeRegistre::Machine : platform::PorteeRegistre::Utilisateur;
}

QString LireSousCle(const QString &aSousCle, const QString &aNom)
{
    if (!Instance)
        return QString();
    const QString valeur = Instance->LireUserClef(Instance->Racine() + aSousCle, aNom);
    // The free functions have no error result, so a failed read and an empty value look the same
    // to their callers.
    return Instance->WasError() ? QString() : valeur;
}

} // namespace

QString TRegistre::Lire(bool aMachine, const QString &aChemin, const QString &aNom)
{
    FWasError = false;
    FErrorMessage.clear();
    platform::TRegistreStockage stockage(Portee(aMachine));
    // A missing key is reported here with its own message, apart from a value that can't be read
    // in an existing key.
    if (!stockage.CleExiste(aChemin)) {
        FWasError = true;
        FErrorMessage = FormaterTexte(platform::Texte(ressources::RG_EchecOuvertureCle),
                                      {aChemin, stockage.CodeErreur()});
        return QString();
    }
    const QString valeur = stockage.LireChaine(aChemin, aNom);
    qint32 code = stockage.CodeErreur();
    // QString counts UTF-16 units of two bytes, hence the doubling. With the limit of 16383 bytes,
    // 8191 characters (16382 bytes) pass and 8192 (16384 bytes) are refused. The size is taken
    // before the cut at the first null below.
    if (code == platform::ERREUR_REGISTRE_AUCUNE && valeur.size() * 2 > TAILLE_MAX_VALEUR_OCTETS)
        code = ovregistre::ERREUR_REGISTRE_DONNEES_EN_PLUS;
    if (code != platform::ERREUR_REGISTRE_AUCUNE) {
        FWasError = true;
        FErrorMessage = FormaterTexte(platform::Texte(ressources::RG_LectureChaineImpossible),
                                      {aChemin, aNom, code});
        return QString();
    }
    // The text ends at its first null character: "ab", null, "cd" is returned as "ab".
    const qsizetype nul = valeur.indexOf(QChar(0));
    return nul < 0 ? valeur : valeur.left(nul);
}

void TRegistre::Ecrire(bool aMachine, const QString &aChemin, const QString &aNom,
                       const QString &aValeur)
{
    FWasError = false;
    FErrorMessage.clear();
    platform::TRegistreStockage stockage(Portee(aMachine));
    // The key is created only when it doesn't exist yet; a failure there returns before the value
    // is written.
    if (!stockage.CleExiste(aChemin) && !stockage.OuvrirCle(aChemin, true)) {
        FWasError = true;
        FErrorMessage = FormaterTexte(platform::Texte(ressources::RG_EchecCreationCle),
                                      {aChemin, stockage.CodeErreur()});
        return;
    }
    if (!stockage.EcrireChaine(aChemin, aNom, aValeur)) {
        FWasError = true;
        FErrorMessage =
            FormaterTexte(platform::Texte(ressources::RG_EchecEcritureValeur), {aChemin, aNom});
    }
}

QString TRegistre::LireClef(const QString &aChemin, const QString &aNom)
{
    return Lire(true, aChemin, aNom);
}

QString TRegistre::LireUserClef(const QString &aChemin, const QString &aNom)
{
    return Lire(false, aChemin, aNom);
}

void TRegistre::EcrireClef(const QString &aChemin, const QString &aNom, const QString &Value)
{
    Ecrire(true, aChemin, aNom, Value);
}

void TRegistre::EcrireUserClef(const QString &aChemin, const QString &aNom, const QString &Value)
{
    Ecrire(false, aChemin, aNom, Value);
}

QString RacineRegistre(const TypeVersion &aVersion)
{
    QStringList nombres;
    // Numbers after the second are left out, so 20, 0, 3 gives "20.0"; a list with one number
    // gives just that number.
    for (qsizetype i = 0; i < aVersion.Nombres.size() && i < 2; ++i)
        nombres << QString::number(aVersion.Nombres[i]);
    return parametres::CleOrvane + aVersion.NomApplication + QLatin1Char('\\') +
           nombres.join(QLatin1Char('.')) + QLatin1Char('\\');
}

void InitialiserRegistre(const TypeVersion &aVersion, int aNombreBasesDefaut)
{
    // The instance and its root must be in place before the session calls below, which build their
    // path from them.
    Instance = std::make_unique<TRegistre>();
    Instance->DefinirRacine(RacineRegistre(aVersion));
    // A failed read also comes back empty, so the default is written in that case too. The halving
    // is an integer division: 5 gives 2.
    if (LireValeurSession(parametres::ValeurNombreBasesMemorisees).isEmpty())
        EcrireValeurSession(parametres::ValeurNombreBasesMemorisees,
                            QString::number(aNombreBasesDefaut / 2));
}

TRegistre *Registre()
{
    return Instance.get();
}

void LibererRegistre()
{
    Instance.reset();
}

QString LireValeurSession(const QString &aNom)
{
    return LireSousCle(parametres::SousCleSession, aNom);
}

void EcrireValeurSession(const QString &aNom, const QString &aTexte)
{
    // Without an instance the text is dropped silently. A failed write shows only in the
    // instance's WasError, until the next access clears it.
    if (Instance)
        Instance->EcrireUserClef(Instance->Racine() + parametres::SousCleSession, aNom, aTexte);
}

QString LireValeurClient(const QString &aNom)
{
    return LireSousCle(parametres::SousCleClient, aNom);
}

} // namespace registre
