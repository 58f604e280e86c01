/*
 * Makes one blocking SOAP call: the address is checked, the envelope posted, and a local event
 * loop runs until the reply finishes or the deadline passes. The body is then read for a fault,
 * and either the answer's text is returned or one of two exceptions is thrown.
 */
#include "update/ClientSoapMiseAJour.h"

#include "platform/Ressources.h"
#include "update/AccesReseau.h"
#include "update/Const_MiseAJour.h"
#include "update/EnveloppeSoap.h"
#include "update/ExceptionsMiseAJour.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace majauto
{

TClientSoapMiseAJour::TClientSoapMiseAJour(QString aAdresse, QString aEspaceNoms)
    : FAdresse(std::move(aAdresse)), FEspaceNoms(std::move(aEspaceNoms))
{
}

QString TClientSoapMiseAJour::DemanderURLMiseAJour(const QString &aDemande, int aDelaiMs)
{
    const QString operation = QString::fromLatin1(OPERATION_SOAP);
    const QString erreur = platform::Texte(ressources::MA_ErreurMiseAJour) +
                           QStringLiteral("\r\n\r\n") +
                           platform::Texte(ressources::MA_ServiceInjoignable).arg(FAdresse);
    const QUrl adresse(FAdresse);
    if (!adresse.isValid() || adresse.host().isEmpty())
        throw EExceptionMauvaiseConnection(erreur);

    QNetworkRequest requete(adresse);
    requete.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=\"utf-8\""));
    requete.setRawHeader("SOAPAction", '"' + ActionSoap(operation).toUtf8() + '"');
    // This limit ends a transfer that stalls; the timer below bounds the whole wait, even when
    // data keeps trickling in.
    requete.setTransferTimeout(aDelaiMs);

    const auto acces = CreerAccesReseau();
    // Declared after the manager so that it is destroyed first; the manager deletes its remaining
    // replies itself, and the other order would delete this one twice.
    std::unique_ptr<QNetworkReply> reponse(
        acces->post(requete, EnveloppeDemande(FEspaceNoms, operation, aDemande)));
    QEventLoop boucle;
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(reponse.get(), &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
    delai.start(aDelaiMs);
    // Painting and timers go on during the wait, but clicks and keys are held back until it ends.
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reponse->isFinished()) {
        reponse->abort();
        throw EExceptionMauvaiseConnection(erreur);
    }

    // A fault comes with an HTTP error status (500): read the body before judging the status.
    const TypeReponseSoap soap = LireEnveloppeReponse(reponse->readAll());
    if (soap.Lisible && soap.Faute)
        throw EExceptionFauteSoap(platform::Texte(ressources::MA_ErreurMiseAJour) +
                                  QStringLiteral("\r\n\r\n") +
                                  platform::Texte(ressources::MA_MessageServeur) + soap.Texte);
    // A readable envelope without a fault is still refused when the HTTP status is an error.
    if (reponse->error() != QNetworkReply::NoError || !soap.Lisible)
        throw EExceptionMauvaiseConnection(erreur);
    return soap.Texte;
}

} // namespace majauto
