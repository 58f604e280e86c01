#pragma once
// The update service's SOAP client: one synchronous call of DemanderURLMiseAJour over HTTP,
// waited for in a local event loop under a deadline.
#include <QString>

namespace majauto
{

class TClientSoapMiseAJour
{
public:
    TClientSoapMiseAJour(QString aAdresse, QString aEspaceNoms);

    // The text of "Reponse" for the request document aDemande. A SOAP fault raises
    // EExceptionFauteSoap with the service's message; anything else that prevents an answer
    // (no connection, deadline, HTTP error, a body that is not a SOAP envelope) raises
    // EExceptionMauvaiseConnection.
    QString DemanderURLMiseAJour(const QString &aDemande, int aDelaiMs);

private:
    QString FAdresse;
    QString FEspaceNoms;
};

} // namespace majauto
