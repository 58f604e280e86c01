/*
 * Keeps the locked state of the interface and decides whether an administrator command may go on.
 * The activity controller's notification leads to DefinirVerrouille, which changes the state,
 * starts or stops watching and then tells the windows. Authentifier either lets the command pass
 * or asks for the built-in user's password, and a correct one unlocks through the same
 * DefinirVerrouille. The password comes from the users base found in the extension dictionary, so
 * without that base it cannot be checked.
 */
#include "users/VerrouillageAdmin.h"

#include "platform/EffacementTexte.h"
#include "platform/I_BoiteMessage.h"
#include "platform/I_PersistanceParametresApplicatif.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/MulticastEvent.h"
#include "users/ChiffrementLogin.h"
#include "users/Const_Verrouillage.h"
#include "users/ControleurActiviteUtilisateur.h"
#include "users/I_GestionNetBaseUtilisateurs.h"


// ---------------------------------------------------------------- the lock

TVerrouillageAdmin::TVerrouillageAdmin(
    TMulticastEventsManager *aEvenements,
    std::shared_ptr<IPersistanceParametresApplicatif> aParametres, bool aSurveillerActivite)
    : FEvenements(aEvenements)
{
    // Without activity watching there is no controller: Delai answers 0, DefinirDelai does
    // nothing, and the lock changes only through DefinirVerrouille.
    if (aSurveillerActivite) {
        FControleur =
            std::make_unique<TControleurActiviteUtilisateur>(std::move(aParametres), aEvenements);
        if (FEvenements)
            FEvenements->Evenement<TNotificationVerrouillageIU>().Add(
                {this, &TVerrouillageAdmin::SurDemandeVerrouillage});
    }
}

TVerrouillageAdmin::~TVerrouillageAdmin()
{
    // Removes the same object and method pair that the constructor added; otherwise the events
    // manager would go on calling a destroyed object.
    if (FControleur && FEvenements)
        FEvenements->Evenement<TNotificationVerrouillageIU>().Remove(
            {this, &TVerrouillageAdmin::SurDemandeVerrouillage});
}

void TVerrouillageAdmin::SurDemandeVerrouillage()
{
    DefinirVerrouille(true);
}

void TVerrouillageAdmin::DefinirVerrouille(bool aVerrouille)
{
    // Asking for the present state does nothing, so a correct password given while unlocked raises
    // no notification and does not switch watching on.
    if (aVerrouille == FVerrouille)
        return;
    FVerrouille = aVerrouille;
    // Unlocking watches again: the administrator is there.
    if (!aVerrouille)
        FSurveillanceDemandee = true;
    // State and watching are settled before the notification, so handlers that query this object
    // find the new situation.
    AppliquerSurveillance();
    if (FEvenements)
        FEvenements->Evenement<TNotificationChangementVerrouillageIU>().Invoke(aVerrouille);
}

quint32 TVerrouillageAdmin::Delai() const
{
    return FControleur ? FControleur->Delai() : 0;
}

void TVerrouillageAdmin::DefinirDelai(quint32 aSecondes)
{
    if (!FControleur)
        return;
    FControleur->DefinirDelai(aSecondes);
    // The controller's DefinirDelai starts a watch whatever the state, so this stops it again when
    // the interface is locked or watching was not requested.
    AppliquerSurveillance();
}

void TVerrouillageAdmin::Surveiller(bool aSurveiller)
{
    FSurveillanceDemandee = aSurveiller;
    AppliquerSurveillance();
}

void TVerrouillageAdmin::AppliquerSurveillance()
{
    if (!FControleur)
        return;
    // The request is remembered apart from the lock: Surveiller(true) while locked takes effect
    // only at unlocking.
    if (FSurveillanceDemandee && !FVerrouille)
        FControleur->Demarrer();
    else
        FControleur->Arreter();
}

QList<TypeEntreeMenuDelai> TVerrouillageAdmin::EntreesMenuDelais() const
{
    QList<TypeEntreeMenuDelai> entrees;
    // 180 s gives "3 min" and 3600 s gives "60 min". A delay that is not in the list, such as 0,
    // leaves no entry ticked.
    for (const quint32 secondes : verrouillage::DelaisMenu)
        entrees.append({platform::Texte(ressources::VA_Minutes).arg(secondes / 60), secondes,
                        secondes == Delai()});
    return entrees;
}

TypeEtatBoutonVerrou TVerrouillageAdmin::EtatBouton() const
{
    if (FVerrouille)
        return {verrouillage::ImageVerrouille, platform::Texte(ressources::VA_Deverrouiller)};
    return {verrouillage::ImageDeverrouille, platform::Texte(ressources::VA_Verrouiller)};
}

void TVerrouillageAdmin::DefinirDialogue(std::shared_ptr<IDialogueVerificationMDP> aDialogue)
{
    FDialogue = std::move(aDialogue);
}

// ---------------------------------------------------------------- the authentication

std::shared_ptr<IGestionNetBaseUtilisateurs> TAuthentificationZEB::Base()
{
    return TSingletonDictionnaireExtensions::Obtenir<IGestionNetBaseUtilisateurs>(
        guids::IGestionNetBaseUtilisateurs);
}

bool TAuthentificationZEB::Authentifier()
{
    // While unlocked, the command passes without a question if SurveillanceActive answers true or
    // if no window can ask. While locked, a missing window means refusal, as nothing could take
    // the password.
    if (!Verrouille() && (SurveillanceActive() || !Dialogue()))
        return true;
    if (!Dialogue())
        return false;
    // Before the relay has fetched the base there is no password to check against.
    const auto base = Base();
    TypeUtilisateur integre;
    if (!base || !base->LireUtilisateurIntegre(integre))
        return false;
    const QString login = TexteLogin(integre.LoginUtilisateur);
    // The article was read once before the loop, so all three tries are compared with the same
    // password. Cancelling ends the loop at once, and a third wrong entry still shows its message
    // before the refusal.
    for (int essai = 0; essai < verrouillage::NombreEssais; ++essai) {
        QString saisi;
        if (!Dialogue()->Demander(login, saisi)) {
            platform::EffacerTexte(saisi);
            return false;
        }
        const bool correct = MotDePasseCorrespond(integre.MotDePasse, saisi);
        // The typed text is wiped as soon as it has been compared, before the result is acted on,
        // so both outcomes leave it erased.
        platform::EffacerTexte(saisi);
        if (correct) {
            DefinirVerrouille(false);
            return true;
        }
        platform::BoiteMessage().AfficherFermetureAuto(
            platform::TypeBoiteMessage::Erreur, QString(),
            platform::Texte(ressources::VA_MotDePasseIncorrect),
            verrouillage::DureeMessageMotDePasseIncorrect);
    }
    return false;
}

bool TAuthentificationZEB::MotDePasseAdministrateurUtilisable() const
{
    const auto base = Base();
    TypeUtilisateur integre;
    if (!base || !base->LireUtilisateurIntegre(integre))
        return false;
    QString motDePasse = TexteMotDePasse(integre.MotDePasse);
    // Seven characters are refused and eight accepted. The length is taken before the clear text
    // is wiped, since it can no longer be relied on afterwards.
    const bool utilisable = motDePasse.size() > 7;
    platform::EffacerTexte(motDePasse);
    return utilisable;
}
