#pragma once
// Orders of the demonstration peers. Both peers register them by name
// (RecenserOrdresDemo) so that either side can read what the other sends. The echo is an
// invocation of a service (EchoDemo.h).
#include "orders/OrdreReseau.h"

#include <functional>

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

// Registers the demonstration orders and the echo's payload class by name; call once at
// start-up on both sides.
void RecenserOrdresDemo();
