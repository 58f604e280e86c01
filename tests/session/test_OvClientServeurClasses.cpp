/*
 * Gives the session tests network requests, a command and an exception whose outcome is fixed in
 * advance: an error result, no result, an ordinary exception or one that asks for a stop. The
 * static counters and the hook keep their values from one test to the next, so a test that reads
 * them must first bring them to a known state. RecenserClassesSession registers the six class
 * descriptions with the metadata singleton.
 */
#include "SessionTest.h"
#include "serialization/MetaInfo.h"
#include "serialization/Resultat.h"

namespace sessiontest
{

ZEB_DEFINIR_CLASSE(TRequeteSession, TRequeteReseau, nullptr)
ZEB_DEFINIR_CLASSE(TCommandeSession, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TRequeteSessionEchec, TRequeteReseau, nullptr)
ZEB_DEFINIR_CLASSE(EArretSession, EExceptionSerialisable, nullptr)
ZEB_DEFINIR_CLASSE(TRequeteSessionArret, TRequeteReseau, nullptr)
ZEB_DEFINIR_CLASSE(TRequeteSessionEmetteur, TRequeteReseau, nullptr)

int TRequeteSession::Executions = 0;
std::function<void()> TRequeteSession::PendantTraitement;
int TCommandeSession::Executions = 0;
ICommuniquantReseau *TRequeteSessionEmetteur::DernierComposant = nullptr;
TypeSockAddrIn TRequeteSessionEmetteur::DerniereAdresse;

IResultatPtr TRequeteSession::Traiter()
{
    ++Executions;
    // A copy: the action may clear the static while it runs.
    if (const std::function<void()> action = PendantTraitement)
        action();
    return std::make_shared<TErreur>(QString::fromUtf8(RESULTAT_SERVEUR));
}

IResultatPtr TCommandeSession::Traiter()
{
    ++Executions;
    // With a null result, the counter is the trace that the command ran.
    return nullptr;
}

IResultatPtr TRequeteSessionEchec::Traiter()
{
    throw Exception(QStringLiteral("Échec voulu"));
}

IResultatPtr TRequeteSessionArret::Traiter()
{
    throw EArretSession(QStringLiteral("Arrêt voulu"));
}

void RecenserClassesSession()
{
    for (const TInfoClasse *classe :
         {&TRequeteSession::ClasseStatique(), &TCommandeSession::ClasseStatique(),
          &TRequeteSessionEchec::ClasseStatique(), &EArretSession::ClasseStatique(),
          &TRequeteSessionArret::ClasseStatique(), &TRequeteSessionEmetteur::ClasseStatique()})
        TSingletonMetaInfo::Recenser(*classe);
}

} // namespace sessiontest
