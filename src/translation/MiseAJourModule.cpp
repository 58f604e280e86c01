#include "translation/MiseAJourModule.h"

#include "core/Ansi1252.h"
#include "platform/AttenteImbriquee.h"
#include "platform/Ressources.h"
#include "translation/Const_Traduction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>
#include <optional>

namespace
{

// One GET; the body when the server answered "200" and the whole body arrived, else nothing.
class TClientHttp
{
public:
    TClientHttp(const QUrl &aAdresse, int aDelaiMs) : FDelaiMs(aDelaiMs)
    {
        // The credentials travel only in our own header: the URL Qt sees has none, so it can
        // neither answer a challenge with them nor carry them anywhere else.
        FAdresse = aAdresse.adjusted(QUrl::RemoveUserInfo);
        if (!aAdresse.userName().isEmpty()) {
            const QString identite = aAdresse.userName(QUrl::FullyDecoded) + QLatin1Char(':') +
                                     aAdresse.password(QUrl::FullyDecoded);
            FAutorisation = "Basic " + identite.toUtf8().toBase64();
        }
    }

    std::optional<QByteArray> Lire(const QString &aSuffixe)
    {
        QNetworkRequest requete(
            QUrl::fromEncoded(FAdresse.toEncoded() + aSuffixe.toUtf8(), QUrl::StrictMode));
        if (!FAutorisation.isEmpty())
            requete.setRawHeader("Authorization", FAutorisation);
        // A redirection would take the Authorization header to another address; a module
        // folder that moved answers something other than "200", which fails the update.
        requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reponse = FReseau.get(requete);
        platform::TypeOptionsAttente options;
        options.DelaiMs = FDelaiMs;
        options.SansSaisieUtilisateur = true;
        if (platform::AttendreImbrique([reponse] { return reponse->isFinished(); }, options) !=
            platform::TypeFinAttente::Atteinte)
            reponse->abort(); // and its error fails the request below
        reponse->deleteLater();
        // A body cut short ends in an error even after a "200" status line.
        if (reponse->error() != QNetworkReply::NoError ||
            reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return std::nullopt;
        return reponse->readAll();
    }

private:
    QNetworkAccessManager FReseau;
    QUrl FAdresse;
    QByteArray FAutorisation;
    int FDelaiMs;
};

bool Md5Egal(const QString &aFichier, const QByteArray &aReponseMd5)
{
    QFile fichier(aFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&fichier))
        return false;
    const QString local = QString::fromLatin1(md5.result().toHex().toUpper());
    // "md5sum"-like files and editors end the line: trailing spaces and CR LF are not part of
    // the digest.
    const QString distant = DepuisAnsi(aReponseMd5.constData(), aReponseMd5.size());
    return QStringView(distant).trimmed().compare(local, Qt::CaseInsensitive) == 0;
}

// Writes the whole new module beside the old one, then renames it over it: a failure at any
// point leaves the old file as it was.
bool Remplacer(const QString &aFichier, const QByteArray &aContenu)
{
    QSaveFile fichier(aFichier);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(aContenu) == aContenu.size() &&
           fichier.commit();
}

} // namespace

bool TMiseAJourModule::MettreAJour(const QString &aFichier, const QString &aAdresseDossier,
                                   const TTraceLangue &aTrace, int aDelaiMs)
{
    const auto tracer = [&aTrace](const QString &aLigne) {
        if (aTrace)
            aTrace(aLigne);
    };
    bool aJour = false;
    try {
        const QUrl adresse(aAdresseDossier + QFileInfo(aFichier).fileName());
        tracer(platform::Texte(ressources::TR_MiseAJourDe) + aFichier +
               platform::Texte(ressources::TR_MiseAJourDepuis) +
               adresse.toString(QUrl::RemovePassword));
        const QString schema = adresse.scheme().toLower();
        if (adresse.isValid() && !adresse.host().isEmpty() &&
            (schema == u"http" || schema == u"https")) {
            TClientHttp client(adresse, aDelaiMs);
            if (QFileInfo::exists(aFichier)) {
                if (const auto md5 = client.Lire(QStringLiteral(".md5"))) {
                    aJour = Md5Egal(aFichier, *md5);
                    tracer(aFichier + platform::Texte(aJour ? ressources::TR_Md5Ok
                                                            : ressources::TR_Md5Invalide));
                }
            }
            if (!aJour) {
                if (const auto module = client.Lire(QString()))
                    aJour = Remplacer(aFichier, *module);
            }
        }
    } catch (...) {
        // Whatever goes wrong, the local module is used as it is.
        aJour = false;
    }
    tracer(aJour ? aFichier + platform::Texte(ressources::TR_ModuleAJour)
                 : platform::Texte(ressources::TR_EchecMiseAJourDe) + aFichier);
    return aJour;
}
