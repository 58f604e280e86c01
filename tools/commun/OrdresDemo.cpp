/*
 * Sends two demonstration orders as the base order's data followed by their own fields, and on
 * reception passes each to a handler set by the program. Each reader must follow its writer field
 * by field.
 */
#include "OrdresDemo.h"

#include "EchoDemo.h"
#include "serialization/I_Formatter.h"
#include "serialization/MetaInfo.h"

ZEB_DEFINIR_CLASSE(TCommandeDiffuseeDemo, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TMessageLibreDemo, TCommandeReseau, nullptr)

std::function<void(const TCommandeDiffuseeDemo &)> TCommandeDiffuseeDemo::SurReception;
// One handler per class, not per object: a new assignment replaces the handler for the whole
// process.
std::function<void(const TMessageLibreDemo &)> TMessageLibreDemo::SurReception;

IResultatPtr TCommandeDiffuseeDemo::Traiter()
{
    // Calling an empty std::function would throw, so an order without a handler is simply ignored.
    if (SurReception)
        SurReception(*this);
    return nullptr;
}

void TCommandeDiffuseeDemo::EcrireRequete(IFormatter &aFormatter,
                                          const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    aFormatter.EcrireCardinal(FNumero);
    aFormatter.EcrireString(FTexte);
}

void TCommandeDiffuseeDemo::LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TCommandeReseau::LireRequete(aFormatter, aMode);
    aFormatter.LireCardinal(FNumero);
    aFormatter.LireString(FTexte);
}

IResultatPtr TMessageLibreDemo::Traiter()
{
    if (SurReception)
        SurReception(*this);
    return nullptr;
}

void TMessageLibreDemo::EcrireRequete(IFormatter &aFormatter,
                                      const TFormeSerialisation &aMode) const
{
    TCommandeReseau::EcrireRequete(aFormatter, aMode);
    // Both fields are strings: swapping them on one side only would raise no error, just exchange
    // sender and text.
    aFormatter.EcrireString(FEmetteur);
    aFormatter.EcrireString(FTexte);
}

void TMessageLibreDemo::LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TCommandeReseau::LireRequete(aFormatter, aMode);
    aFormatter.LireString(FEmetteur);
    aFormatter.LireString(FTexte);
}

void RecenserOrdresDemo()
{
    // The echo payload is listed too, since it travels inside an order and is read back by name.
    for (const TInfoClasse *classe :
         {&TChargeEchoDemo::ClasseStatique(), &TCommandeDiffuseeDemo::ClasseStatique(),
          &TMessageLibreDemo::ClasseStatique()})
        TSingletonMetaInfo::Recenser(*classe);
}
