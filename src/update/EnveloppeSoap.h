#pragma once
// The SOAP 1.1 envelopes of the update service's operation: one string parameter
// ("Demande" of type TDemandeInfos) in, one string result ("Reponse" of TReponseInfos) out.
#include <QByteArray>
#include <QString>

namespace majauto
{

// The SOAPAction header's value for an operation (without the quotes HTTP puts around it).
QString ActionSoap(const QString &aOperation);

// The request envelope, UTF-8, calling aOperation of the namespace aEspaceNoms with the
// request document as the text of "Demande".
QByteArray EnveloppeDemande(const QString &aEspaceNoms, const QString &aOperation,
                            const QString &aDemande);

// What an answer envelope says: the text of its "Reponse" element (empty when it has
// none), or a fault with its message. Lisible is false when the body is not a SOAP envelope.
struct TypeReponseSoap {
    bool Lisible = false;
    bool Faute = false;
    QString Texte;
};
TypeReponseSoap LireEnveloppeReponse(const QByteArray &aCorps);

} // namespace majauto
