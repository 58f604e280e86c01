/*
 * Builds a network manager whose proxy is chosen per request: none for the local machine, the
 * system's otherwise.
 */
#include "update/AccesReseau.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>

namespace majauto
{

namespace
{
class TProxySysteme : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &aDemande) override
    {
        const QString hote = aDemande.peerHostName();
        if (hote.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            QHostAddress(hote).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(aDemande);
    }
};
} // namespace

std::unique_ptr<QNetworkAccessManager> CreerAccesReseau()
{
    auto acces = std::make_unique<QNetworkAccessManager>();
    acces->setProxyFactory(new TProxySysteme); // owned by the manager
    // A redirection never goes from https to http.
    acces->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return acces;
}

} // namespace majauto
