/*
 * Builds cipher exceptions from the OpenSSL error queue: a code is taken from it, turned into
 * text, and both go into the message, while code 0 selects a message without either.
 */
#include "transport/ExceptionChiffrement.h"

#include "core/FormatTexte.h"
#include "transport/Const_Transport.h"

#include <openssl/err.h>

namespace
{

QString MessageChiffrement(quint32 aCode, const QString &aTexteSysteme)
{
    if (aCode == 0)
        return platform::Texte(ressources::TR_ChiffrementEchec);
    return FormaterTexte(platform::Texte(ressources::TR_ChiffrementEchecCode),
                         {aCode, aTexteSysteme});
}

QString TexteSysteme(unsigned long aCode)
{
    char texte[256];
    ERR_error_string_n(aCode, texte, sizeof texte);
    return QString::fromUtf8(texte);
}

} // namespace

quint32 CodeErreurFournisseur(QString *aTexte)
{
    // Takes the oldest queued error, so the first cause is reported.
    const unsigned long code = ERR_get_error();
    if (aTexte)
        *aTexte = code ? TexteSysteme(code) : QString();
    // Drops the later entries, which the next failure would otherwise report as its own.
    ERR_clear_error();
    return static_cast<quint32>(code);
}

EExceptionChiffrement::EExceptionChiffrement(quint32 aCode)
    : Exception(MessageChiffrement(aCode, aCode ? TexteSysteme(aCode) : QString())), FCode(aCode)
{
}

EExceptionChiffrement EExceptionChiffrement::DuFournisseur()
{
    return EExceptionChiffrement(CodeErreurFournisseur());
}
