/*
 * Fetches the installer, checks it and only then hands out its name. Demarrer chooses the check,
 * makes the private folder and starts the request; the network replies then drive the rest through
 * SurDonnees, SurInstallateurRecu and, with a key, SurSignatureRecue. FReponse is the state they
 * share: it is null when no request runs, and SurInstallateurRecu tests it again after a step that
 * may have stopped the download. The path ends in Valider or Echouer, unless Arreter cuts it short
 * without a signal.
 */
#include "update/TelechargementMiseAJour.h"

#include "platform/Environnement.h"
#include "platform/Ressources.h"
#include "update/AccesReseau.h"
#include "update/Const_MiseAJour.h"
#include "update/ExceptionsMiseAJour.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QUuid>

namespace majauto
{

namespace
{
QString Message(const TRessourceTexte &aGenre, const QString &aDetail = QString())
{
    QString texte = platform::Texte(aGenre);
    if (!aDetail.isEmpty())
        texte += QStringLiteral("\r\n\r\n") + aDetail;
    return texte;
}
} // namespace

TTelechargementMiseAJour::TTelechargementMiseAJour(TParametresTelechargement aParametres)
    : FParametres(std::move(aParametres))
{
}

TTelechargementMiseAJour::~TTelechargementMiseAJour()
{
    Arreter();
}

void TTelechargementMiseAJour::Demarrer()
{
    FMode = ChoisirVerification(FParametres.Installateur, FParametres.Service,
                                FParametres.CleConfiguree);
    if (FMode == ModeVerification::Impossible)
        throw EExceptionEchecTelech(
            Message(ressources::MA_EchecTelechargement,
                    platform::Texte(ressources::MA_VerificationImpossible)));

    QString base = FParametres.DossierTemporaire;
    if (base.isEmpty())
        base = platform::DossierTemporaireSysteme();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    if (!QFileInfo(base).isDir())
        throw EExceptionEchecTelech(Message(ressources::MA_ErreurMiseAJour,
                                            platform::Texte(ressources::MA_DossierTemporaire)));
    // mkdtemp: a new folder of mode 0700 under a random name, which no one else can enter.
    FDossier = std::make_unique<QTemporaryDir>(
        QDir(base).filePath(QStringLiteral("zebrelais-maj-XXXXXX")));
    const QString nom = QStringLiteral("Setup_") +
                        QUuid::createUuid().toString(QUuid::WithoutBraces) + FParametres.Suffixe;
    FFichier.setFileName(FDossier->filePath(nom));
    // NewOnly refuses a name that already exists, and the file starts without execute permission.
    // The folder's validity is tested first, so no file is opened when it could not be made.
    if (!FDossier->isValid() || !FFichier.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                               QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        FDossier.reset();
        throw EExceptionEchecTelech(
            Message(ressources::MA_ErreurMiseAJour, platform::Texte(ressources::MA_FichierGuid)));
    }

    FAcces = CreerAccesReseau();
    FReponse = FAcces->get(QNetworkRequest(FParametres.Installateur));
    connect(FReponse, &QNetworkReply::readyRead, this, &TTelechargementMiseAJour::SurDonnees);
    connect(FReponse, &QNetworkReply::finished, this,
            &TTelechargementMiseAJour::SurInstallateurRecu);
}

void TTelechargementMiseAJour::SurDonnees()
{
    const QByteArray donnees = FReponse->readAll();
    if (donnees.isEmpty())
        return;
    // A short write, such as on a full disk, ends the download; Echouer sets FReponse to null,
    // which the caller must test.
    if (FFichier.write(donnees) != donnees.size()) {
        Echouer(QString());
        return;
    }
    // Counted here rather than taken from the reply's progress signal, which the network
    // layer thins out: every piece written moves the gauge.
    FRecu += donnees.size();
    bool connue = false;
    const qint64 total = FReponse->header(QNetworkRequest::ContentLengthHeader).toLongLong(&connue);
    // Without a usable length in the reply the total is -1: 500 bytes received are reported as
    // (500, -1).
    emit Progression(FRecu, connue ? total : -1);
}

void TTelechargementMiseAJour::SurInstallateurRecu()
{
    if (!FReponse)
        return;
    // Takes the bytes still waiting in the reply before it is released. A failed write, or a
    // receiver of Progression that calls Annuler, clears FReponse, hence the second test.
    SurDonnees();
    if (!FReponse)
        return;
    const bool recu = FReponse->error() == QNetworkReply::NoError;
    // After redirections, the address the file really came from.
    const QUrl origine = FReponse->url();
    FReponse->deleteLater();
    FReponse = nullptr;
    // flush brings out write errors of data still in QFile's buffer; without it a truncated file
    // could go on to the check.
    if (!recu || !FFichier.flush()) {
        Echouer(QString());
        return;
    }
    FFichier.close();
    if (FMode == ModeVerification::Https) {
        // ChoisirVerification saw only the first address; a redirection that ended outside HTTPS
        // is refused here.
        if (origine.scheme() != QLatin1String("https")) {
            Echouer(platform::Texte(ressources::MA_VerificationImpossible));
            return;
        }
        Valider();
        return;
    }
    // Built from the address in the offer, not from the one reached after redirections.
    QNetworkRequest requete(AdresseSignature(FParametres.Installateur));
    FReponse = FAcces->get(requete);
    connect(FReponse, &QNetworkReply::finished, this, &TTelechargementMiseAJour::SurSignatureRecue);
}

void TTelechargementMiseAJour::SurSignatureRecue()
{
    if (!FReponse)
        return;
    // The size is tested before the content is read, and an HTTP error page is not taken for a
    // signature.
    const bool recue = FReponse->error() == QNetworkReply::NoError &&
                       FReponse->bytesAvailable() <= TAILLE_MAX_SIGNATURE;
    const QByteArray signature = recue ? FReponse->readAll() : QByteArray();
    FReponse->deleteLater();
    FReponse = nullptr;
    if (!recue) {
        Echouer(platform::Texte(ressources::MA_SignatureIntrouvable));
        return;
    }
    switch (VerifierSignature(FFichier.fileName(), signature, FParametres.ClePublique)) {
    case ResultatSignature::Valide:
        Valider();
        return;
    case ResultatSignature::CleIllisible:
        Echouer(platform::Texte(ressources::MA_ClePubliqueInvalide));
        return;
    case ResultatSignature::Invalide:
        Echouer(platform::Texte(ressources::MA_SignatureInvalide));
        return;
    }
}

void TTelechargementMiseAJour::Valider()
{
    // Executable only now that it passed its check, and by its owner only.
    if (!FFichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner)) {
        Echouer(QString());
        return;
    }
    // Set before the signal, so that receivers of Termine can read it.
    FNomExecutable = FFichier.fileName();
    emit Termine();
}

void TTelechargementMiseAJour::Echouer(const QString &aDetail)
{
    Arreter();
    emit Echec(Message(ressources::MA_EchecTelechargement, aDetail));
}

void TTelechargementMiseAJour::Annuler()
{
    Arreter();
}

void TTelechargementMiseAJour::Arreter()
{
    // abort emits finished at once, which would enter the reply slots again: FReponse is cleared
    // and the signals disconnected first. deleteLater is used because this may run inside one of
    // the reply's own signals.
    if (FReponse) {
        QNetworkReply *reponse = FReponse;
        FReponse = nullptr;
        reponse->disconnect(this);
        reponse->abort();
        reponse->deleteLater();
    }
    FFichier.close();
    FNomExecutable.clear();
    if (FDossier)
        FDossier.reset(); // removes the folder and what it holds
}

void TTelechargementMiseAJour::Conserver()
{
    // Arreter still drops the object, but the folder then stays on disk.
    if (FDossier)
        FDossier->setAutoRemove(false);
}

} // namespace majauto
