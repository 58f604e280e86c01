#pragma once
// Order objects. An order is a TSerializable whose parameter 0 is ResultatTraiter (the
// result of its execution). Request form: the reply-expected Boolean, then the parameters
// that belong to the request (index != 0) in their whole form, then the subclass's own
// request fields. Reply form: the parameters that belong to the reply (index 0) in their
// whole form, then the subclass's own reply fields.
#include "orders/I_Comportement.h"
#include "orders/I_Interlocuteur.h"
#include "serialization/I_Resultat.h"
#include "serialization/Serializable.h"

class TOrdreReseau : public TSerializable
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TOrdreReseau() : TOrdreReseau(false) {}

    bool ReponseAttendue() const { return FReponseAttendue; }
    const IInterlocuteurPtr &Interlocuteur() const { return FInterlocuteur; }
    void SetInterlocuteur(const IInterlocuteurPtr &aInterlocuteur)
    {
        FInterlocuteur = aInterlocuteur;
    }
    // The interlocutor's context, nullptr without one.
    IInterfacePtr Contexte() const { return FInterlocuteur ? FInterlocuteur->Contexte() : nullptr; }
    qint32 IdentConnexion() const { return FIdentConnexion; }
    void SetIdentConnexion(qint32 aIdent) { FIdentConnexion = aIdent; }

    // Parameter 0 as a result (nullptr when it holds nothing or something else).
    IResultatPtr ResultatTraiter() const;
    void SetResultatTraiter(const IResultatPtr &aResultat);

    // The order's own execution, here. Its result goes to ResultatTraiter through the
    // local behaviour.
    virtual IResultatPtr Traiter() { return nullptr; }
    // Runs when the reply to an asynchronous send has been read into a new instance.
    virtual void TraiterReponse() {}

    // Which parameters belong to which form.
    virtual bool EstParametreRequete(qint32 aIndex) const { return aIndex != 0; }
    virtual bool EstParametreReponse(qint32 aIndex) const { return aIndex == 0; }

protected:
    explicit TOrdreReseau(bool aReponseAttendueParDefaut)
        : FReponseAttendueParDefaut(aReponseAttendueParDefaut),
          FReponseAttendue(aReponseAttendueParDefaut)
    {
    }
    // Used by orders that expect a reply although their base does not.
    void SetReponseAttendueParDefaut(bool aValeur)
    {
        FReponseAttendueParDefaut = aValeur;
        FReponseAttendue = aValeur;
    }

    bool AForme(const TFormeSerialisation &aMode) const override;
    void EcrireForme(IFormatter &aFormatter, const TFormeSerialisation &aMode) const override;
    void LireForme(IFormatter &aFormatter, const TFormeSerialisation &aMode) override;

    // Subclasses call the inherited writer or reader first, then add their own fields.
    virtual void EcrireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode) const;
    virtual void LireRequete(IFormatter &aFormatter, const TFormeSerialisation &aMode);
    virtual void EcrireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode) const;
    virtual void LireReponse(IFormatter &aFormatter, const TFormeSerialisation &aMode);

private:
    bool FReponseAttendueParDefaut;
    bool FReponseAttendue;
    IInterlocuteurPtr FInterlocuteur;
    qint32 FIdentConnexion = 0;
};
using TOrdreReseauPtr = std::shared_ptr<TOrdreReseau>;

// A command: no reply expected by default.
class TCommandeReseau : public TOrdreReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TCommandeReseau() : TOrdreReseau(false) {}
};

// A request: a reply expected.
class TRequeteReseau : public TOrdreReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    TRequeteReseau() : TOrdreReseau(true) {}
};

class TNotificationReseau : public TCommandeReseau
{
    ZEB_CLASSE_SERIALISABLE()
};
