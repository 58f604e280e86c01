#include "transport/ExceptionsReseau.h"

#include "transport/Const_Transport.h"
#include "transport/FormatTexte.h"

EConversionPortImpossible::EConversionPortImpossible(const QString &aPort)
    : EExceptionReseau(
          FormaterTexte(TexteTransport(RessourceTransport::ConversionPortImpossible), {aPort})),
      FPort(aPort)
{
}

EActivationImpossible::EActivationImpossible(const QString &aPort)
    : EExceptionReseau(
          FormaterTexte(TexteTransport(RessourceTransport::ActivationImpossible), {aPort})),
      FPort(aPort)
{
}

QString EErreurReseau::MessageDErreur(qint32 aCodeErreur)
{
    return FormaterTexte(TexteTransport(RessourceTransport::MessageDErreur), {aCodeErreur});
}

EErreurReseau::EErreurReseau(qint32 aCodeErreur, const QString &aAdresse)
    : EExceptionReseau(FormaterTexte(TexteTransport(RessourceTransport::ErreurReseau),
                                     {MessageDErreur(aCodeErreur), aAdresse})),
      FCodeErreur(aCodeErreur), FAdresse(aAdresse)
{
}
