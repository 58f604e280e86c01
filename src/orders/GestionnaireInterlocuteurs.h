#pragma once
// The interlocutor manager: interlocutor ident -> interlocutor. Published in the extension
// dictionary as IGestionnaireInterlocuteurs.
#include "orders/I_Interlocuteur.h"

#include <QHash>

class TGestionnaireInterlocuteurs : public IGestionnaireInterlocuteurs
{
public:
    // Replaces an interlocutor already registered under the ident.
    void Ajouter(qint32 aIdent, const IInterlocuteurPtr &aInterlocuteur) override;
    IInterlocuteurPtr Interlocuteur(qint32 aIdent) const override;
    void Supprimer(qint32 aIdent) override;

    // Publishes a new manager in the extension dictionary (start-up), withdraws it (end),
    // and the one published (nullptr when none).
    static IGestionnaireInterlocuteursPtr Publier();
    static void Retirer();
    static IGestionnaireInterlocuteursPtr Publie();
    // The interlocutor registered under aIdent in the published manager (nullptr when none).
    static IInterlocuteurPtr InterlocuteurPublie(qint32 aIdent);

private:
    QHash<qint32, IInterlocuteurPtr> FInterlocuteurs;
};
