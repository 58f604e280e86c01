/*
 * Manages systemd services through unit files in one folder and the systemctl command.
 * Installation writes the credential file if there is a password, the group's target if it is
 * missing, then the unit, and ends with a reload and an enable. Removal disables the unit, deletes
 * its files and drops a target that no other unit names. Searches read the unit files alone, while
 * states come from systemctl. Settings and the last error are process-wide, held in function-local
 * statics.
 */
#include "shell/ServiceControlManager.h"

#include "platform/EcritureAtomique.h"
#include "platform/Ressources.h"
#include "shell/Const_Service.h"
#include "shell/MotDePasseService.h"
#include "shell/UniteSystemd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>

namespace
{

QString &DossierUnitesChoisi()
{
    static QString dossier;
    return dossier;
}
QString &DossierCredentialsChoisi()
{
    static QString dossier;
    return dossier;
}
QString &SystemctlChoisi()
{
    static QString commande;
    return commande;
}
QString &CompteChoisi()
{
    static QString compte;
    return compte;
}
// Milliseconds; zero or less skips the pause in DesinstallerServicesOrvane.
int &DelaiApresSuppression()
{
    static int delai = 1000;
    return delai;
}
// Installation and removal clear this first. A state query does not, yet it can replace the text
// through Systemctl.
QString &Erreur()
{
    static QString erreur;
    return erreur;
}

// Records why the operation failed; false, for the caller to answer.
bool Echec(const QString &raison)
{
    Erreur() = raison;
    return false;
}

// A value set by code wins over the environment variable, which wins over the default. A variable
// that is set but empty counts as absent.
QString ValeurOuDefaut(const QString &choisi, const char *variable, const char *defaut)
{
    if (!choisi.isEmpty())
        return choisi;
    const QString environnement = qEnvironmentVariable(variable);
    return environnement.isEmpty() ? QString::fromLatin1(defaut) : environnement;
}

QString NomUnite(const QString &nomService)
{
    return nomService + QStringLiteral(".service");
}

// The values of the keys of a unit file that the inspection needs.
struct TUniteLue {
    QString Description;
    QString ExecStart;
    QStringList PartOf;
};

// Looks only at how lines start, whatever their section, so a key after leading spaces is not
// seen. A repeated Description or ExecStart keeps the last value, while PartOf adds up:
// "PartOf=a.target b.target" appends two names. False means the file could not be opened.
bool LireUnite(const QString &fichier, TUniteLue &unite)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QString &ligne : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (ligne.startsWith(QLatin1String("Description=")))
            unite.Description = ligne.mid(12);
        else if (ligne.startsWith(QLatin1String("ExecStart=")))
            unite.ExecStart = ligne.mid(10);
        else if (ligne.startsWith(QLatin1String("PartOf=")))
            unite.PartOf << ligne.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return true;
}

constexpr unsigned DroitsUnite = 0644;

// Written whole or not at all; a failure is reported by the writer itself.
bool EcrireFichier(const QString &nom, const QByteArray &contenu, unsigned droits)
{
    if (!platform::EcrireFichierAtomique(nom, contenu, nullptr, droits))
        return Echec(QString());
    // A file that was already there keeps its permissions otherwise.
    if (::chmod(QFile::encodeName(nom).constData(), droits) != 0)
        return Echec(platform::TexteErreurSysteme(errno));
    return true;
}

bool SupprimerFichier(const QString &nom)
{
    QFile fichier(nom);
    // A missing file counts as removed, which lets the removal of a service without a credential
    // file go through.
    if (!fichier.exists() || fichier.remove())
        return true;
    return Echec(
        platform::Texte(ressources::SuppressionFichierImpossible).arg(nom, fichier.errorString()));
}

QString FichierCredential(const QString &nomService)
{
    return QDir(TServiceControlManager::DossierCredentials())
        .filePath(nomService + QStringLiteral(".motdepasse"));
}

QString FichierCible(const QString &groupe)
{
    return QDir(TServiceControlManager::DossierUnites()).filePath(NomCibleGroupe(groupe));
}

// Writes the credential file in a folder only root enters.
bool EcrireCredential(const QString &fichier, const QString &forme)
{
    const QString dossier = QFileInfo(fichier).path();
    if (const int erreur = platform::CreerDossier(dossier))
        return Echec(platform::Texte(ressources::CreationDossierImpossible)
                         .arg(dossier, platform::TexteErreurSysteme(erreur)));
    QFile::setPermissions(dossier,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return EcrireFichier(fichier, forme.toUtf8(), 0600);
}

// Whether a unit left in the folder other than aSauf still belongs to the group's target.
bool CibleEncoreUtilisee(const QString &cible, const QString &sauf)
{
    const QFileInfoList fichiers = QDir(TServiceControlManager::DossierUnites())
                                       .entryInfoList({QStringLiteral("*.service")}, QDir::Files);
    for (const QFileInfo &fichier : fichiers) {
        TUniteLue unite;
        if (fichier.fileName() != sauf && LireUnite(fichier.absoluteFilePath(), unite) &&
            unite.PartOf.contains(cible))
            return true;
    }
    return false;
}

} // namespace

QString TServiceControlManager::DossierUnites()
{
    return ValeurOuDefaut(DossierUnitesChoisi(), "ZEB_DOSSIER_UNITES", "/etc/systemd/system");
}
void TServiceControlManager::DefinirDossierUnites(const QString &ADossier)
{
    DossierUnitesChoisi() = ADossier;
}
QString TServiceControlManager::DossierCredentials()
{
    return ValeurOuDefaut(DossierCredentialsChoisi(), "ZEB_DOSSIER_CREDENTIALS",
                          "/etc/zebrelais/credentials");
}
void TServiceControlManager::DefinirDossierCredentials(const QString &ADossier)
{
    DossierCredentialsChoisi() = ADossier;
}
void TServiceControlManager::DefinirSystemctl(const QString &ACommande)
{
    SystemctlChoisi() = ACommande;
}
void TServiceControlManager::DefinirDelaiApresSuppression(int AMillisecondes)
{
    DelaiApresSuppression() = AMillisecondes;
}

QString TServiceControlManager::FichierUnite(const QString &ANomService)
{
    return QDir(DossierUnites()).filePath(NomUnite(ANomService));
}

QString TServiceControlManager::CompteService()
{
    return CompteChoisi().isEmpty() ? QString::fromLatin1(CompteServiceParDefaut) : CompteChoisi();
}
void TServiceControlManager::DefinirCompteService(const QString &ACompte)
{
    CompteChoisi() = ACompte;
}

QString TServiceControlManager::DerniereErreur()
{
    return Erreur();
}

// Runs the command without a shell and blocks the calling thread for up to 30 seconds. Success
// needs a normal end with exit code 0; anything else records a reason. ASortie, when given,
// receives the trimmed standard output even on failure.
bool TServiceControlManager::Systemctl(const QStringList &AArguments, QString *ASortie)
{
    QProcess processus;
    processus.start(ValeurOuDefaut(SystemctlChoisi(), "ZEB_SYSTEMCTL", "systemctl"), AArguments);
    const bool fini = processus.waitForFinished(30000);
    if (ASortie)
        *ASortie = QString::fromUtf8(processus.readAllStandardOutput()).trimmed();
    if (fini && processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0)
        return true;
    QString raison = QString::fromUtf8(processus.readAllStandardError()).trimmed();
    // With nothing on standard error, the reason is the exit code if the command ended normally,
    // and otherwise Qt's text for a crash, a timeout or a program that could not start.
    if (raison.isEmpty())
        raison = fini && processus.exitStatus() == QProcess::NormalExit
                     ? QString::number(processus.exitCode())
                     : processus.errorString();
    if (!fini)
        processus.kill();
    return Echec(platform::Texte(ressources::CommandeSystemctlEchouee)
                     .arg(AArguments.join(QLatin1Char(' ')), raison));
}

// The checks come before the first write, so a refusal there has nothing to undo. After that, each
// new file joins crees once it is written, and annuler deletes those files if a later step fails.
bool TServiceControlManager::InstallerServiceNT(const TServiceNTOrvane &AService)
{
    Erreur().clear();
    if (AService.EstLance())
        return false;
    const QString dossier = DossierUnites();
    // Writing unit files is the service manager's full access.
    if (!QFileInfo(dossier).isDir() || !QFileInfo(dossier).isWritable())
        return Echec(platform::Texte(ressources::DossierUnitesInaccessible).arg(dossier));
    const QString identifiant = AService.Identifiant();
    const QString fichier = FichierUnite(identifiant);
    // An existing unit is not overwritten: it has to be removed first. An empty identifier gets
    // the same message.
    if (identifiant.isEmpty() || QFile::exists(fichier))
        return Echec(platform::Texte(ressources::ServiceDejaInstalle).arg(identifiant));
    const QString compte = CompteService();
    if (!::getpwnam(compte.toLocal8Bit().constData()))
        return Echec(platform::Texte(ressources::CompteServiceAbsent).arg(compte));

    TypeDescriptionUnite unite;
    unite.Titre = AService.Titre();
    unite.Description = AService.Description();
    unite.Groupe = AService.Groupe();
    unite.Executable = QCoreApplication::applicationFilePath();
    unite.Parametres = AService.ParametresLigneDeCommande();
    unite.Compte = compte;

    // The password never goes into the unit: it goes to a file only root reads, which
    // systemd hands to the service as a credential.
    const QStringList positionnels = ParametresPositionnelsService(unite.Parametres);
    // The password is the third positional parameter, at index 2. With fewer than three,
    // Credential stays empty and the command line is kept unchanged.
    if (positionnels.size() >= 3) {
        unite.Credential = FichierCredential(identifiant);
        unite.Parametres = RemplacerMotDePasseParReference(unite.Parametres);
    }

    // What this installation created, removed again if a later step fails.
    QStringList crees;
    // Keeps the reason across the deletions, so the caller still learns why the step failed, and
    // returns false so that a failing step can end with this call.
    auto annuler = [&crees] {
        const QString raison = Erreur();
        for (const QString &f : crees)
            QFile::remove(f);
        Erreur() = raison;
        return false;
    };
    if (!unite.Credential.isEmpty()) {
        if (!EcrireCredential(unite.Credential, positionnels[2]))
            return annuler();
        crees << unite.Credential;
    }
    const QString cible = unite.Groupe.isEmpty() ? QString() : FichierCible(unite.Groupe);
    // The target is shared by the group's services. One that already exists is left as it is and
    // stays out of crees, so undoing this installation cannot take it from the others.
    if (!cible.isEmpty() && !QFile::exists(cible)) {
        if (!EcrireFichier(cible, TexteCibleGroupe(unite.Groupe).toUtf8(), DroitsUnite))
            return annuler();
        crees << cible;
    }
    if (!EcrireFichier(fichier, TexteUniteRelais(unite).toUtf8(), DroitsUnite))
        return annuler();
    crees << fichier;

    QStringList unites = {NomUnite(identifiant)};
    if (!cible.isEmpty())
        unites << NomCibleGroupe(unite.Groupe);
    // The reload comes first so that systemd knows the new files; if it fails, enable is not
    // tried. Neither command starts the service.
    if (!Systemctl({QStringLiteral("daemon-reload")}) ||
        !Systemctl(QStringList{QStringLiteral("enable")} + unites)) {
        // The second reload makes systemd forget the deleted files. It may fail too and replace
        // the error, hence the copy taken before it.
        annuler();
        const QString raison = Erreur();
        Systemctl({QStringLiteral("daemon-reload")});
        return Echec(raison);
    }
    return true;
}

// The unit is read before anything is deleted, because its PartOf names the targets to examine
// afterwards. The first failing step ends the removal, and steps already done are not undone.
bool TServiceControlManager::DesinstallerServiceNT(const QString &ANomService)
{
    Erreur().clear();
    const QString fichier = FichierUnite(ANomService);
    TUniteLue unite;
    if (ANomService.isEmpty() || !QFile::exists(fichier) || !LireUnite(fichier, unite))
        return Echec(platform::Texte(ressources::ServiceNonInstalle).arg(ANomService));
    // With --now, disable also stops the service. It runs while the unit file still exists; only
    // after it succeeds are the unit and its credential deleted.
    if (!Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), NomUnite(ANomService)}) ||
        !SupprimerFichier(fichier) || !SupprimerFichier(FichierCredential(ANomService)))
        return false;
    // The group's target goes with the last service of the group.
    for (const QString &cible : unite.PartOf) {
        const QString fichierCible = QDir(DossierUnites()).filePath(cible);
        // A PartOf name without a file in the units folder is skipped, and so is a target that
        // another unit still names.
        if (!QFile::exists(fichierCible) || CibleEncoreUtilisee(cible, NomUnite(ANomService)))
            continue;
        if (!Systemctl({QStringLiteral("disable"), cible}) || !SupprimerFichier(fichierCible))
            return false;
    }
    return Systemctl({QStringLiteral("daemon-reload")});
}

bool TServiceControlManager::ServiceNTEstInstalle(const QString &ANomService)
{
    return EtatDuServiceNT(ANomService) != 0;
}

// Without a unit file in the folder, systemctl is not run at all. The values 6 and 7 are not
// produced here, and a state not listed below gives 0, just like a failed query.
quint32 TServiceControlManager::EtatDuServiceNT(const QString &ANomService)
{
    if (ANomService.isEmpty() || !QFile::exists(FichierUnite(ANomService)))
        return 0;
    QString etat;
    if (!Systemctl({QStringLiteral("show"), QStringLiteral("--property=ActiveState"),
                    QStringLiteral("--value"), NomUnite(ANomService)},
                   &etat))
        return 0;
    if (etat == QLatin1String("inactive") || etat == QLatin1String("failed"))
        return 1;
    if (etat == QLatin1String("activating"))
        return 2;
    if (etat == QLatin1String("deactivating"))
        return 3;
    if (etat == QLatin1String("active"))
        return 4;
    if (etat == QLatin1String("reloading"))
        return 5;
    return 0;
}

bool TServiceControlManager::IlExisteUnServiceOrvane()
{
    QStringList idents, titres;
    return ChercherServicesOrvane(idents, titres, QString(), QString());
}

bool TServiceControlManager::IlExisteUnServiceOrvane(const QString &ACritereTitre,
                                                     const QString &AFichierExe)
{
    QStringList idents, titres;
    return ChercherServicesOrvane(idents, titres, ACritereTitre, AFichierExe);
}

// Fills two parallel lists, identifier and title at the same index, in file name order. Results
// are appended without clearing the lists, so callers pass empty ones. An empty criterion is not
// applied.
bool TServiceControlManager::ChercherServicesOrvane(QStringList &AIdentsSvc,
                                                    QStringList &ATitresSvc,
                                                    const QString &ACritereTitre,
                                                    const QString &AFichierExe)
{
    const QString prefixe = platform::Texte(ressources::PrefixeServiceOrvane);
    bool trouve = false;
    const QFileInfoList fichiers =
        QDir(DossierUnites()).entryInfoList({QStringLiteral("*.service")}, QDir::Files, QDir::Name);
    for (const QFileInfo &fichier : fichiers) {
        TUniteLue unite;
        if (!LireUnite(fichier.absoluteFilePath(), unite) || !unite.Description.startsWith(prefixe))
            continue;
        if (!ACritereTitre.isEmpty() && !unite.Description.contains(ACritereTitre))
            continue;
        // The executable may stand bare or quoted in ExecStart: for /opt/zeb, both /opt/zeb -x and
        // "/opt/zeb" -x match, ignoring letter case.
        if (!AFichierExe.isEmpty() &&
            !unite.ExecStart.startsWith(AFichierExe, Qt::CaseInsensitive) &&
            !unite.ExecStart.startsWith(QLatin1Char('"') + AFichierExe + QLatin1Char('"'),
                                        Qt::CaseInsensitive))
            continue;
        // Only the last suffix is dropped, so a.b.service gives a.b, which FichierUnite turns back
        // into the same file name.
        AIdentsSvc << fichier.completeBaseName();
        ATitresSvc << unite.Description;
        trouve = true;
    }
    return trouve;
}

// Carries on with the other matches when one cannot be removed. AMessage gets a state line for
// each service, after the error text if there is one. With no match it is empty and the result is
// true.
bool TServiceControlManager::DesinstallerServicesOrvane(const QString &ACritereTitre,
                                                        QString &AMessage)
{
    AMessage.clear();
    QStringList idents, titres;
    ChercherServicesOrvane(idents, titres, ACritereTitre, QString());
    QStringList lignes;
    bool tous = true;
    for (int i = 0; i < idents.size(); ++i) {
        if (!DesinstallerServiceNT(idents[i])) {
            tous = false;
            // Read before EtatDuServiceNT below, whose systemctl call could replace the reason.
            if (!Erreur().isEmpty())
                lignes << Erreur();
        }
        if (DelaiApresSuppression() > 0)
            QThread::msleep(static_cast<unsigned long>(DelaiApresSuppression()));
        const quint32 etat = EtatDuServiceNT(idents[i]);
        lignes << platform::Texte(ressources::EtatService[etat <= 7 ? etat : 0]).arg(titres[i]);
    }
    AMessage = lignes.join(QStringLiteral("\r\n"));
    return tous;
}
