#pragma once
// The administrator lock and authentication. TVerrouillageAdmin keeps the locked state and,
// when activity watching was asked for, the activity controller whose expiry locks.
// TAuthentificationZEB adds Authentifier: while unlocked and watched it answers yes at once;
// otherwise it asks the built-in user's password (three tries) through the window's dialog.
// Without a dialog (no window: the service, headless runs) it answers yes while unlocked and
// no while locked, since nobody can be asked.
#include "users/I_AdministrationAuthentification.h"

#include <memory>

class IGestionNetBaseUtilisateurs;
class IPersistanceParametresApplicatif;
class TControleurActiviteUtilisateur;
class TMulticastEventsManager;

class TVerrouillageAdmin : public IVerrouillageAdministrationAuthentification
{
public:
    // aEvenements: the application's events manager, where the lock notifications are raised
    // (not owned; outlives the lock). aParametres: where the delay is kept.
    TVerrouillageAdmin(TMulticastEventsManager *aEvenements,
                       std::shared_ptr<IPersistanceParametresApplicatif> aParametres,
                       bool aSurveillerActivite);
    ~TVerrouillageAdmin() override;

    bool Verrouille() const override { return FVerrouille; }
    void DefinirVerrouille(bool aVerrouille) override;
    quint32 Delai() const override;
    void DefinirDelai(quint32 aSecondes) override;
    void Surveiller(bool aSurveiller) override;
    QList<TypeEntreeMenuDelai> EntreesMenuDelais() const override;
    TypeEtatBoutonVerrou EtatBouton() const override;
    void DefinirDialogue(std::shared_ptr<IDialogueVerificationMDP> aDialogue) override;

    // nullptr without activity watching.
    TControleurActiviteUtilisateur *Controleur() const { return FControleur.get(); }

protected:
    bool SurveillanceActive() const { return FControleur != nullptr; }
    IDialogueVerificationMDP *Dialogue() const { return FDialogue.get(); }

private:
    void SurDemandeVerrouillage();
    // Watching runs while it is asked for, the interface is unlocked and the delay is not 0.
    void AppliquerSurveillance();

    TMulticastEventsManager *FEvenements;
    std::unique_ptr<TControleurActiviteUtilisateur> FControleur;
    std::shared_ptr<IDialogueVerificationMDP> FDialogue;
    bool FVerrouille = false;
    bool FSurveillanceDemandee = false;
};

class TAuthentificationZEB : public TVerrouillageAdmin, public IAdministrationAuthentification
{
public:
    using TVerrouillageAdmin::TVerrouillageAdmin;

    bool Authentifier() override;
    bool MotDePasseAdministrateurUtilisable() const override;
    bool AuthentificationExterne() const override { return false; }

private:
    // The users base the relay fetched (nil before it is published).
    static std::shared_ptr<IGestionNetBaseUtilisateurs> Base();
};
