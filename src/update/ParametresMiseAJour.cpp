/*
 * Answers three questions for the update: whether the operator wants it, whether this copy can be
 * replaced, and how the service and its key are set up. The switch lives in the session's
 * settings, the service's parameters in the machine's store, read afresh on each call.
 * InstallationProgramme gathers facts about the running program and leaves the decision to
 * InstallationDe, which works on its arguments and the file system. The change handler and the
 * replacement disk test are process-wide functions that may be empty, so they are tested before
 * use.
 */
#include "update/ParametresMiseAJour.h"

#include "platform/Environnement.h"
#include "platform/RegistreStockage.h"
#include "settings/Registre.h"
#include "update/Const_MiseAJour.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace majauto
{

namespace
{
// Kept as a function's static so that it exists from the first call, even one made while other
// globals are being constructed.
std::function<void()> &GestionnaireChangement()
{
    static std::function<void()> gestionnaire;
    return gestionnaire;
}

std::function<bool(const QString &)> &TestDisqueDistant()
{
    static std::function<bool(const QString &)> test;
    return test;
}

// Compares whole lines as file-name bytes, so "/usr/bin/ab" does not match a search for
// "/usr/bin/a". A list that cannot be opened counts as not containing the path.
bool ListeContient(const QString &aListe, const QString &aChemin)
{
    QFile liste(aListe);
    if (!liste.open(QIODevice::ReadOnly))
        return false;
    const QByteArray chemin = QFile::encodeName(aChemin);
    while (!liste.atEnd())
        if (liste.readLine().trimmed() == chemin)
            return true;
    return false;
}

// The "?" is neither PEM nor Base64: it makes CleConfiguree true while LireCle rejects it, so a
// key file that cannot be opened blocks the update instead of silently dropping the signature
// check.
QByteArray LireFichierCle(const QString &aFichier)
{
    QFile fichier(aFichier);
    // A key is a few hundred bytes; a larger file is not one and reads as unusable.
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > 16384)
        return QByteArray("?");
    return fichier.readAll();
}
} // namespace

bool MiseAJourAutomatiqueActive()
{
    return registre::LireValeurSession(QString::fromLatin1(VALEUR_MAJ_AUTOMATIQUE)) !=
           QLatin1String("0");
}

void ActiverMiseAJourAutomatique(bool aActive)
{
    registre::EcrireValeurSession(QString::fromLatin1(VALEUR_MAJ_AUTOMATIQUE),
                                  aActive ? QStringLiteral("1") : QStringLiteral("0"));
    // Called after the write, so a handler that reads the switch again gets the new value.
    if (GestionnaireChangement())
        GestionnaireChangement()();
}

void DefinirSurChangementMiseAJourAutomatique(std::function<void()> aGestionnaire)
{
    GestionnaireChangement() = std::move(aGestionnaire);
}

TypeInstallation InstallationDe(const QString &aExecutable, bool aSurDisqueDistant,
                                const QString &aListePaquet)
{
    const QFileInfo executable(aExecutable);
    const QString dossier = executable.absolutePath();
    if (aExecutable.isEmpty() || !QFileInfo(dossier).isDir() || aSurDisqueDistant)
        return TypeInstallation::Impossible;
    // Tested before the write access: a package's folder usually belongs to the system, but the
    // package tool does the replacing, so our own rights do not matter.
    if (ListeContient(aListePaquet, executable.absoluteFilePath()))
        return TypeInstallation::Paquet;
    // The installer replaces the executable in its folder: both must be writable by us.
    const bool inscriptible = ::access(QFile::encodeName(dossier).constData(), W_OK) == 0 &&
                              ::access(QFile::encodeName(aExecutable).constData(), W_OK) == 0;
    return inscriptible ? TypeInstallation::Fichiers : TypeInstallation::Impossible;
}

TypeInstallation InstallationProgramme()
{
    // Qt knows the executable's path only once an application object exists.
    if (!QCoreApplication::instance())
        return TypeInstallation::Impossible;
    const QString executable = QCoreApplication::applicationFilePath();
    const QString dossier = platform::DossierExecutable();
    const bool distant =
        TestDisqueDistant() ? TestDisqueDistant()(dossier) : platform::EstSurDisqueDistant(dossier);
    return InstallationDe(executable, distant, QString::fromLatin1(LISTE_FICHIERS_PAQUET));
}

bool MiseAJourAutomatiquePossible()
{
    return InstallationProgramme() != TypeInstallation::Impossible;
}

void DefinirTestDisqueDistant(std::function<bool(const QString &)> aTest)
{
    TestDisqueDistant() = std::move(aTest);
}

TParametresServiceMaj LireParametresServiceMaj()
{
    platform::TRegistreStockage stockage(platform::PorteeRegistre::Machine);
    const QString cle = QString::fromLatin1(CLE_PARAMETRES_SERVICE);
    // A value made of blanks counts as missing and takes the default.
    const auto lire = [&](const char *aNom, const char *aDefaut) {
        const QString valeur = stockage.LireChaine(cle, QString::fromLatin1(aNom)).trimmed();
        return valeur.isEmpty() ? QString::fromUtf8(aDefaut) : valeur;
    };

    TParametresServiceMaj parametres;
    parametres.AdresseService = lire(VALEUR_ADRESSE_SERVICE, DEFAUT_ADRESSE_SERVICE);
    parametres.EspaceNoms = lire(VALEUR_ESPACE_NOMS, DEFAUT_ESPACE_NOMS);
    parametres.CodeAcces = lire(VALEUR_CODE_ACCES, DEFAUT_CODE_ACCES);
    // Split at spaces, with quotes respected and no shell: a "b c" gives the two items a and b c.
    parametres.CommandePaquets =
        QProcess::splitCommand(lire(VALEUR_COMMANDE_PAQUETS, DEFAUT_COMMANDE_PAQUETS));

    // The key: the setting's text, else the file it names, else the file installed with
    // the program (next to the executable, then in the shared data folder).
    const QString texteCle = lire(VALEUR_CLE_PUBLIQUE, "");
    const QString fichierCle = lire(VALEUR_FICHIER_CLE_PUBLIQUE, "");
    // The first source that is set wins, even when its key turns out unusable: a bad text does not
    // fall back to the file.
    if (!texteCle.isEmpty()) {
        parametres.ClePublique = texteCle.toUtf8();
    } else if (!fichierCle.isEmpty()) {
        parametres.ClePublique = LireFichierCle(fichierCle);
    } else {
        for (const QString &dossier :
             {platform::DossierExecutable(), QString::fromLatin1(DOSSIER_PARTAGE_CLE_PUBLIQUE)}) {
            // Joined without a separator: each folder has to end with "/".
            const QString fichier = dossier + QString::fromLatin1(NOM_FICHIER_CLE_PUBLIQUE);
            if (QFileInfo::exists(fichier)) {
                parametres.ClePublique = LireFichierCle(fichier);
                break;
            }
        }
    }
    parametres.CleConfiguree = !parametres.ClePublique.isEmpty();
    return parametres;
}

} // namespace majauto
