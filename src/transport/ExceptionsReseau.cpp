/*
 * Formats each transport error's message from a resource text before the base is built, then keeps
 * the raw values beside it for handlers.
 */
#include "transport/ExceptionsReseau.h"

#include "core/FormatTexte.h"
#include "transport/Const_Transport.h"

EConversionPortImpossible::EConversionPortImpossible(const QString &aPort)
    : EExceptionReseau(
          FormaterTexte(platform::Texte(ressources::TR_ConversionPortImpossible), {aPort})),
      FPort(aPort)
{
}

EActivationImpossible::EActivationImpossible(const QString &aPort)
    : EExceptionReseau(
          FormaterTexte(platform::Texte(ressources::TR_ActivationImpossible), {aPort})),
      FPort(aPort)
{
}

QString EErreurReseau::MessageDErreur(qint32 aCodeErreur)
{
    return FormaterTexte(platform::Texte(ressources::TR_MessageDErreurReseau), {aCodeErreur});
}

// MessageDErreur is static, so it can run here before the object exists; its text becomes the
// first argument and the address the second.
EErreurReseau::EErreurReseau(qint32 aCodeErreur, const QString &aAdresse)
    : EExceptionReseau(FormaterTexte(platform::Texte(ressources::TR_ErreurReseau),
                                     {MessageDErreur(aCodeErreur), aAdresse})),
      FCodeErreur(aCodeErreur), FAdresse(aAdresse)
{
}
