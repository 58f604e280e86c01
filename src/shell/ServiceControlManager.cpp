#include "shell/ServiceControlManager.h"

#include "platform/Ressources.h"
#include "shell/Const_Service.h"
#include "shell/MotDePasseService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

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
int &DelaiApresSuppression()
{
    static int delai = 1000;
    return delai;
}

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
};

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
    }
    return true;
}

bool EcrireFichier(const QString &nom, const QByteArray &contenu, QFileDevice::Permissions droits)
{
    QSaveFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    fichier.setPermissions(droits);
    fichier.write(contenu);
    return fichier.commit() && QFile::setPermissions(nom, droits);
}

// A unit file value must stay on one line.
QString SurUneLigne(QString texte)
{
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    texte.remove(QLatin1Char('\r'));
    return texte;
}

QString FichierCredential(const QString &nomService)
{
    return QDir(TServiceControlManager::DossierCredentials())
        .filePath(nomService + QStringLiteral(".motdepasse"));
}

QString CibleGroupe(const QString &groupe)
{
    return groupe + QStringLiteral(".target");
}

// Creates the group's target when it is missing; an existing one is left as it is.
bool AssurerCibleGroupe(const QString &groupe)
{
    const QString fichier =
        QDir(TServiceControlManager::DossierUnites()).filePath(CibleGroupe(groupe));
    if (QFile::exists(fichier))
        return true;
    const QString contenu =
        QStringLiteral("[Unit]\nDescription=%1%2\n\n[Install]\n"
                       "WantedBy=multi-user.target\n")
            .arg(platform::Texte(ressources::PrefixeServiceOrvane), SurUneLigne(groupe));
    return EcrireFichier(fichier, contenu.toUtf8(),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);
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

bool TServiceControlManager::Systemctl(const QStringList &AArguments, QString *ASortie)
{
    QProcess processus;
    processus.start(ValeurOuDefaut(SystemctlChoisi(), "ZEB_SYSTEMCTL", "systemctl"), AArguments);
    if (!processus.waitForFinished(30000))
        return false;
    if (ASortie)
        *ASortie = QString::fromUtf8(processus.readAllStandardOutput()).trimmed();
    return processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
}

bool TServiceControlManager::InstallerServiceNT(const TServiceNTOrvane &AService)
{
    if (AService.EstLance())
        return false;
    const QString dossier = DossierUnites();
    // Writing unit files is the service manager's full access.
    if (!QFileInfo(dossier).isDir() || !QFileInfo(dossier).isWritable())
        return false;
    const QString fichier = FichierUnite(AService.Identifiant());
    if (AService.Identifiant().isEmpty() || QFile::exists(fichier))
        return false; // the service exists already: creation fails

    // The password never goes into the unit: it goes to a file only root reads, which
    // systemd hands to the service as a credential.
    QString parametres = AService.ParametresLigneDeCommande();
    QString credential;
    const QStringList positionnels = ParametresPositionnelsService(parametres);
    if (positionnels.size() >= 3) {
        credential = FichierCredential(AService.Identifiant());
        const QDir dossierCredentials(DossierCredentials());
        if (!QDir().mkpath(dossierCredentials.path()))
            return false;
        QFile::setPermissions(dossierCredentials.path(), QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
        if (!EcrireFichier(credential, positionnels[2].toUtf8(),
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        parametres = RemplacerMotDePasseParReference(parametres);
    }

    QString contenu;
    contenu += QStringLiteral("[Unit]\n");
    contenu += QStringLiteral("Description=") + platform::Texte(ressources::PrefixeServiceOrvane) +
               SurUneLigne(AService.Titre()) + QLatin1Char('\n');
    contenu += QStringLiteral("X-Orvane-Description=") + SurUneLigne(AService.Description()) +
               QLatin1Char('\n');
    contenu += QStringLiteral("Wants=network-online.target\nAfter=network-online.target\n");
    if (!AService.Groupe().isEmpty())
        contenu += QStringLiteral("PartOf=") + CibleGroupe(AService.Groupe()) + QLatin1Char('\n');
    // Never give up restarting: failures are retried for as long as they happen.
    contenu += QStringLiteral("StartLimitIntervalSec=0\n\n");
    contenu += QStringLiteral("[Service]\nType=notify\nNotifyAccess=main\n");
    QString executable = QCoreApplication::applicationFilePath();
    if (executable.contains(QLatin1Char(' ')))
        executable = QLatin1Char('"') + executable + QLatin1Char('"');
    const QString extra = SurUneLigne(parametres).trimmed();
    contenu += QStringLiteral("ExecStart=") + executable +
               (extra.isEmpty() ? QString() : QLatin1Char(' ') + extra) + QStringLiteral(" -svc\n");
    contenu += QStringLiteral("Restart=on-failure\nRestartSec=60\nTimeoutStopSec=30\n");
    if (!credential.isEmpty())
        contenu += QStringLiteral("LoadCredential=") + NomCredentialMotDePasse() +
                   QLatin1Char(':') + credential + QLatin1Char('\n');
    contenu += QStringLiteral("\n[Install]\nWantedBy=multi-user.target");
    if (!AService.Groupe().isEmpty())
        contenu += QLatin1Char(' ') + CibleGroupe(AService.Groupe());
    contenu += QLatin1Char('\n');

    if (!AService.Groupe().isEmpty() && !AssurerCibleGroupe(AService.Groupe()))
        return false;
    if (!EcrireFichier(fichier, contenu.toUtf8(),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther))
        return false;
    Systemctl({QStringLiteral("daemon-reload")});
    QStringList unites = {NomUnite(AService.Identifiant())};
    if (!AService.Groupe().isEmpty())
        unites << CibleGroupe(AService.Groupe());
    Systemctl(QStringList{QStringLiteral("enable")} + unites);
    return true;
}

bool TServiceControlManager::DesinstallerServiceNT(const QString &ANomService)
{
    const QString fichier = FichierUnite(ANomService);
    if (ANomService.isEmpty() || !QFile::exists(fichier))
        return false;
    Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), NomUnite(ANomService)});
    if (!QFile::remove(fichier))
        return false;
    QFile::remove(FichierCredential(ANomService));
    Systemctl({QStringLiteral("daemon-reload")});
    return true;
}

bool TServiceControlManager::ServiceNTEstInstalle(const QString &ANomService)
{
    return EtatDuServiceNT(ANomService) != 0;
}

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

bool TServiceControlManager::StopperServiceNT(const QString &ANomService)
{
    return Systemctl({QStringLiteral("stop"), NomUnite(ANomService)});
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
        if (!AFichierExe.isEmpty() &&
            !unite.ExecStart.startsWith(AFichierExe, Qt::CaseInsensitive) &&
            !unite.ExecStart.startsWith(QLatin1Char('"') + AFichierExe + QLatin1Char('"'),
                                        Qt::CaseInsensitive))
            continue;
        AIdentsSvc << fichier.completeBaseName();
        ATitresSvc << unite.Description;
        trouve = true;
    }
    return trouve;
}

void TServiceControlManager::DesinstallerServicesOrvane(const QString &ACritereTitre,
                                                        QString &AMessage)
{
    AMessage.clear();
    QStringList idents, titres;
    ChercherServicesOrvane(idents, titres, ACritereTitre, QString());
    QStringList lignes;
    for (int i = 0; i < idents.size(); ++i) {
        DesinstallerServiceNT(idents[i]);
        if (DelaiApresSuppression() > 0)
            QThread::msleep(static_cast<unsigned long>(DelaiApresSuppression()));
        const quint32 etat = EtatDuServiceNT(idents[i]);
        lignes << platform::Texte(ressources::EtatService[etat <= 7 ? etat : 0]).arg(titres[i]);
    }
    AMessage = lignes.join(QStringLiteral("\r\n"));
}
