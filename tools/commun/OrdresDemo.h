#pragma once
// Orders of the demonstration peers. Both peers register them by name
// (RecenserOrdresDemo) so that either side can read what the other sends.
#include "serialization/OrdreReseau.h"

#include <functional>

// Echo request: the request carries a payload of a given size, the reply carries the same
// bytes back. Request form: the order's request form, then the byte count (Cardinal) and
// the bytes. Reply form: the order's reply form, then the byte count and the bytes.
class TRequeteEchoDemo : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TRequeteEchoDemo() = default;
    // A request whose payload is aTaille bytes of a recognisable pattern.
    static std::shared_ptr<TRequeteEchoDemo> Creer(qint32 aTaille);

    const QByteArray &Charge() const { return FCharge; }
    void SetCharge(const QByteArray &aCharge) { FCharge = aCharge; }
    const QByteArray &Echo() const { return FEcho; }

    // Where executed (the server): the reply carries the request's payload.
    IResultatPtr Traiter() override;

    // Called by Traiter with the payload size, for the server's log (may be empty).
    static std::function<void(const TRequeteEchoDemo &)> SurTraitement;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;
    void EcrireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    QByteArray FCharge;
    QByteArray FEcho;
};

// Command the server pushes to every logged client: a sequence number and a text.
// Request form: the order's request form, the number (Cardinal), the text (String).
class TCommandeDiffuseeDemo : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TCommandeDiffuseeDemo() = default;
    TCommandeDiffuseeDemo(quint32 aNumero, const QString &aTexte) : FNumero(aNumero), FTexte(aTexte)
    {
    }
    quint32 Numero() const { return FNumero; }
    const QString &Texte() const { return FTexte; }

    // Where received: hands the command to SurReception.
    IResultatPtr Traiter() override;
    static std::function<void(const TCommandeDiffuseeDemo &)> SurReception;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    quint32 FNumero = 0;
    QString FTexte;
};

// Free-text message, either way: the sender's name and the text.
// Request form: the order's request form, the sender (String), the text (String).
class TMessageLibreDemo : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TMessageLibreDemo() = default;
    TMessageLibreDemo(const QString &aEmetteur, const QString &aTexte)
        : FEmetteur(aEmetteur), FTexte(aTexte)
    {
    }
    const QString &Emetteur() const { return FEmetteur; }
    const QString &Texte() const { return FTexte; }

    // Where received: hands the message to SurReception.
    IResultatPtr Traiter() override;
    static std::function<void(const TMessageLibreDemo &)> SurReception;

protected:
    void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

private:
    QString FEmetteur;
    QString FTexte;
};

// Registers the demonstration orders by name; call once at start-up on both sides.
void RecenserOrdresDemo();
