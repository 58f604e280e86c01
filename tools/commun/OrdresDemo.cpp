#include "OrdresDemo.h"

#include "serialization/ExceptionsSerialisation.h"
#include "serialization/I_Formatter.h"
#include "serialization/MetaInfo.h"

ZEB_DEFINIR_CLASSE(TRequeteEchoDemo, TRequeteReseau, nullptr)
ZEB_DEFINIR_CLASSE(TCommandeDiffuseeDemo, TCommandeReseau, nullptr)
ZEB_DEFINIR_CLASSE(TMessageLibreDemo, TCommandeReseau, nullptr)

std::function<void(const TRequeteEchoDemo &)> TRequeteEchoDemo::SurTraitement;
std::function<void(const TCommandeDiffuseeDemo &)> TCommandeDiffuseeDemo::SurReception;
std::function<void(const TMessageLibreDemo &)> TMessageLibreDemo::SurReception;

namespace
{
void EcrireOctets(IFormatter &aFormatter, const QByteArray &aOctets)
{
    aFormatter.EcrireCardinal(static_cast<quint32>(aOctets.size()));
    aFormatter.Ecrire(aOctets.constData(), aOctets.size());
}

QByteArray LireOctets(IFormatter &aFormatter)
{
    quint32 taille = 0;
    aFormatter.LireCardinal(taille);
    // A count beyond what the frame holds is a damaged frame, not an allocation request.
    if (taille > static_cast<quint64>(aFormatter.OctetsRestants()))
        throw EReadError();
    QByteArray octets(static_cast<qsizetype>(taille), Qt::Uninitialized);
    aFormatter.Lire(octets.data(), taille);
    return octets;
}
} // namespace

std::shared_ptr<TRequeteEchoDemo> TRequeteEchoDemo::Creer(qint32 aTaille)
{
    auto requete = std::make_shared<TRequeteEchoDemo>();
    QByteArray charge(qMax(0, aTaille), Qt::Uninitialized);
    for (qsizetype i = 0; i < charge.size(); ++i)
        charge[i] = static_cast<char>('a' + i % 26);
    requete->FCharge = std::move(charge);
    return requete;
}

IResultatPtr TRequeteEchoDemo::Traiter()
{
    FEcho = FCharge;
    if (SurTraitement)
        SurTraitement(*this);
    return nullptr;
}

void TRequeteEchoDemo::EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    TRequeteReseau::EcrireRequete(aFormatter, aMode);
    EcrireOctets(aFormatter, FCharge);
}

void TRequeteEchoDemo::LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TRequeteReseau::LireRequete(aFormatter, aMode);
    FCharge = LireOctets(aFormatter);
}

void TRequeteEchoDemo::EcrireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) const
{
    TRequeteReseau::EcrireReponse(aFormatter, aMode);
    EcrireOctets(aFormatter, FEcho);
}

void TRequeteEchoDemo::LireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode)
{
    TRequeteReseau::LireReponse(aFormatter, aMode);
    FEcho = LireOctets(aFormatter);
}

IResultatPtr TCommandeDiffuseeDemo::Traiter()
{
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
    for (const TInfoClasse *classe :
         {&TRequeteEchoDemo::ClasseStatique(), &TCommandeDiffuseeDemo::ClasseStatique(),
          &TMessageLibreDemo::ClasseStatique()})
        TSingletonMetaInfo::Recenser(*classe);
}
