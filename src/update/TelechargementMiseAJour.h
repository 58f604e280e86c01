#pragma once
// Downloads an installer into a private temporary folder (mode 0700, made by mkdtemp) under
// a random name, reports its progress, then checks it (signature or HTTPS, see
// VerificationInstallateur.h) before it is made executable. A file that fails the check is
// deleted. Runs on the main thread's event loop: the caller's window stays responsive.
#include "update/VerificationInstallateur.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace majauto
{

struct TParametresTelechargement {
    QUrl Installateur;
    QUrl Service; // the address whose answer named the installer
    bool CleConfiguree = false;
    QByteArray ClePublique;
    QString Suffixe;           // of the file name (".deb" for a package), may be empty
    QString DossierTemporaire; // base folder; empty means the system's temporary folder
};

class TTelechargementMiseAJour : public QObject
{
    Q_OBJECT
public:
    explicit TTelechargementMiseAJour(TParametresTelechargement aParametres);
    // Stops a running download; removes the folder unless Conserver() was called.
    ~TTelechargementMiseAJour() override;

    // Starts the download. Raises EExceptionEchecTelech, before anything is fetched, when
    // the installer cannot be checked or the temporary folder cannot be used.
    void Demarrer();
    // Stops the download and deletes what was received. Nothing is reported afterwards.
    void Annuler();

    bool EnCours() const { return FReponse != nullptr; }
    // The checked, executable installer; empty until Termine.
    const QString &NomExecutable() const { return FNomExecutable; }
    // The installer was started: its folder outlives this object.
    void Conserver();

signals:
    void Progression(qint64 aRecu, qint64 aTotal);
    void Termine();
    // aMessage: the text to show the operator; the file is already deleted.
    void Echec(const QString &aMessage);

private:
    void SurDonnees();
    void SurInstallateurRecu();
    void SurSignatureRecue();
    void Valider();
    void Echouer(const QString &aDetail);
    void Arreter();

    TParametresTelechargement FParametres;
    ModeVerification FMode = ModeVerification::Impossible;
    std::unique_ptr<QNetworkAccessManager> FAcces;
    std::unique_ptr<QTemporaryDir> FDossier;
    QFile FFichier;
    QNetworkReply *FReponse = nullptr;
    qint64 FRecu = 0;
    QString FNomExecutable;
};

} // namespace majauto
