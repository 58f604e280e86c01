#include "shell/UniteSystemd.h"

#include "platform/Ressources.h"
#include "shell/Const_Service.h"
#include "shell/MotDePasseService.h"

#include <QStringList>

namespace
{

// A value stays on one line, and a "%" is not read as a specifier.
QString Valeur(QString texte)
{
    texte.replace(QLatin1Char('\n'), QLatin1Char(' '));
    texte.remove(QLatin1Char('\r'));
    texte.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return texte;
}

// On a command line "$" would also expand a variable.
QString ValeurCommande(const QString &texte)
{
    return Valeur(texte).replace(QLatin1Char('$'), QStringLiteral("$$"));
}

// What every relay's sandbox holds, whatever its identity. Each line is weighed by
// "systemd-analyze security"; address families keep AF_NETLINK, through which the program
// lists the machine's addresses to recognise its own broadcasts.
const char *const Durcissement[] = {
    "NoNewPrivileges=yes",
    "ProtectSystem=strict",
    "ProtectHome=yes",
    "PrivateTmp=yes",
    "PrivateDevices=yes",
    "PrivateMounts=yes",
    "ProtectHostname=yes",
    "ProtectClock=yes",
    "ProtectKernelTunables=yes",
    "ProtectKernelModules=yes",
    "ProtectKernelLogs=yes",
    "ProtectControlGroups=yes",
    "ProtectProc=invisible",
    "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX AF_NETLINK",
    "RestrictNamespaces=yes",
    "RestrictRealtime=yes",
    "RestrictSUIDSGID=yes",
    "LockPersonality=yes",
    "MemoryDenyWriteExecute=yes",
    "RemoveIPC=yes",
    "SystemCallArchitectures=native",
    "SystemCallFilter=@system-service",
    "SystemCallFilter=~@privileged @resources",
    // A call the filter refuses fails instead of killing the relay.
    "SystemCallErrorNumber=EPERM",
    "CapabilityBoundingSet=",
    "AmbientCapabilities=",
};

} // namespace

QString NomCibleGroupe(const QString &aGroupe)
{
    return aGroupe + QStringLiteral(".target");
}

QString TexteCibleGroupe(const QString &aGroupe)
{
    return QStringLiteral("[Unit]\nDescription=%1%2\n\n[Install]\nWantedBy=multi-user.target\n")
        .arg(platform::Texte(ressources::PrefixeServiceOrvane), Valeur(aGroupe));
}

QString TexteUniteRelais(const TypeDescriptionUnite &aUnite)
{
    const QString parametres = QLatin1String(DossierParametresService);
    const QString etat = QLatin1String(DossierEtatService);
    QStringList l;
    l << QStringLiteral("[Unit]");
    l << QStringLiteral("Description=") + platform::Texte(ressources::PrefixeServiceOrvane) +
             Valeur(aUnite.Titre);
    if (!aUnite.Description.isEmpty())
        l << QStringLiteral("X-Orvane-Description=") + Valeur(aUnite.Description);
    l << QStringLiteral("Documentation=man:zebrelais(8)");
    l << QStringLiteral("Wants=network-online.target")
      << QStringLiteral("After=network-online.target");
    if (!aUnite.Groupe.isEmpty())
        l << QStringLiteral("PartOf=") + NomCibleGroupe(Valeur(aUnite.Groupe));
    // Never give up restarting: failures are retried for as long as they happen.
    l << QStringLiteral("StartLimitIntervalSec=0") << QString();

    l << QStringLiteral("[Service]") << QStringLiteral("Type=notify")
      << QStringLiteral("NotifyAccess=main");
    QString executable = aUnite.Executable;
    if (executable.contains(QLatin1Char(' ')))
        executable = QLatin1Char('"') + executable + QLatin1Char('"');
    const QString extra = aUnite.Parametres.trimmed();
    l << QStringLiteral("ExecStart=") +
             ValeurCommande(executable + (extra.isEmpty() ? QString() : QLatin1Char(' ') + extra)) +
             QStringLiteral(" -svc");
    l << QStringLiteral("ExecReload=/bin/kill -HUP $MAINPID");
    l << QStringLiteral("Restart=on-failure") << QStringLiteral("RestartSec=60")
      << QStringLiteral("TimeoutStopSec=30");
    l << QStringLiteral("WatchdogSec=%1").arg(DelaiChienDeGardeSecondes);
    if (!aUnite.Credential.isEmpty())
        l << QStringLiteral("LoadCredential=") + NomCredentialMotDePasse() + QLatin1Char(':') +
                 Valeur(aUnite.Credential);
    l << QStringLiteral("User=") + aUnite.Compte;
    // The settings the relay rewrites live under /etc, its journals under /var/lib; the
    // runtime folder also keeps Qt from looking for one of its own.
    l << QStringLiteral("Environment=ZEB_DOSSIER_PARAMETRES=%1 ZEB_REGISTRE_MACHINE=%1")
             .arg(parametres);
    l << QStringLiteral("Environment=ZEB_REGISTRE_UTILISATEUR=%1 XDG_DATA_HOME=%1").arg(etat);
    l << QStringLiteral("Environment=XDG_RUNTIME_DIR=%t/%N");
    // Without writable and executable memory, regular expressions are interpreted.
    l << QStringLiteral("Environment=QT_ENABLE_REGEXP_JIT=0");
    l << QStringLiteral("ConfigurationDirectory=zebrelais")
      << QStringLiteral("StateDirectory=zebrelais") << QStringLiteral("RuntimeDirectory=%N")
      << QStringLiteral("RuntimeDirectoryMode=0700");
    l << QStringLiteral("ReadWritePaths=") + parametres;
    l << QStringLiteral("UMask=0027");
    for (const char *ligne : Durcissement)
        l << QLatin1String(ligne);
    l << QString();

    l << QStringLiteral("[Install]");
    l << QStringLiteral("WantedBy=multi-user.target") +
             (aUnite.Groupe.isEmpty() ? QString()
                                      : QLatin1Char(' ') + NomCibleGroupe(Valeur(aUnite.Groupe)));
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
