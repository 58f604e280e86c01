/*
 * Settles a login request by carrying a working status from a requested value to a granted or
 * refused one, together with a result code. Guest-login limits and the user lookup come first and
 * may end the decision at once. Then the profile's group turns the request into a grant, a refusal
 * or a narrower request, which the later blocks resolve in turn. The order of those blocks
 * matters, since each reads the status the previous one left. Intermediate results go through
 * StockerEtape, and the closing lambda makes the final store.
 */
#include "session/DecisionLoginServeur.h"

#include "session/Const_Serveur.h"

TypeLoginCrypte VersLoginCrypte(const TypeOctetsLoginCrypte &aOctets)
{
    TypeLoginCrypte login;
    login.FValeurCryptee = aOctets;
    return login;
}

namespace
{

bool EstServeurOuService(quint8 aGenreClient)
{
    return aGenreClient == GP_Serveur || aGenreClient == GP_ServeurHttp ||
           aGenreClient == GP_Relais || aGenreClient == GP_ServiceWeb;
}

void StockerEtape(const TypeClientIP &aClient, const TContexteDecisionLoginServeur &aContexte)
{
    if (aContexte.StockerEtape)
        aContexte.StockerEtape(aClient);
    else
        aContexte.Stocker(aClient);
}

// Status S with the requested base cleared, stored.
void StockerAvecStatut(TypeClientIP &aClient, quint8 aStatut,
                       const TContexteDecisionLoginServeur &aContexte)
{
    aClient.Statut = aStatut;
    // Drops a base requested earlier; for a granted relay, terminer sets the field again just
    // before the final store.
    aClient.GenreBaseDemandee = 0; // GBD_Nul
    aClient.StrBaseDemandee.clear();
    StockerEtape(aClient, aContexte);
}

// The guest check by kind of client: an unassigned event grants with LoginOk. False for a
// kind that has no guest access.
bool VerifierAccesInvite(const TypeClientIP &aClient,
                         const TEvenementsAccesLoginServeur &aEvenements,
                         TypeResultatReponseLogin &aResultat)
{
    auto invite = [&](const TEvenementsAccesLoginServeur::TypeVerifierAccesInvite &e) {
        if (!e) {
            aResultat = LoginOk;
            return true;
        }
        // These kinds are checked without an extended account, hence ident 0; only the GP_Client
        // case passes the record's own.
        return e(0, aResultat);
    };
    switch (aClient.GenreClient) {
    case GP_Serveur:
        return invite(aEvenements.SurVerifierAccesServeur);
    case GP_Client:
        if (!aEvenements.SurVerifierAccesEtendu) {
            aResultat = LoginOk;
            return true;
        }
        return aEvenements.SurVerifierAccesEtendu(aClient.IdentEtendu,
                                                  VersLoginCrypte(aClient.LoginEtendu), aResultat);
    case GP_ServeurHttp:
    case GP_ServiceWeb:
        return invite(aEvenements.SurVerifierAccesServeurHttp);
    case GP_Relais:
        return invite(aEvenements.SurVerifierAccesRelais);
    default:
        return false;
    }
}

} // namespace

TypeReponseLogin DeciderLoginServeur(const TypeDemandeLogin &aDemande, TypeClientIP &aClient,
                                     const TContexteDecisionLoginServeur &aContexte)
{
    const quint8 demande = aDemande.Statut;
    quint8 s = demande == DemandeAutomatique ? quint8(DemandeModif) : demande;
    quint8 k = LoginOk;
    const auto &evenements = aContexte.Evenements;

    // Captures by reference, so it stores and returns the status and code as they stand when
    // called. A refusal wipes the login from the record.
    auto terminer = [&]() {
        aClient.Statut = s;
        if (!StatutAccorde(s))
            aClient.Login.fill(0);
        else if (aClient.GenreClient == GP_Relais)
            aClient.GenreBaseDemandee = GENRE_BASE_PUBLIEE;
        aContexte.Stocker(aClient);
        return TypeReponseLogin{s, k};
    };

    // A request must carry a requested status; one that already reads as granted is refused
    // instead of being taken over.
    if (StatutAccorde(s)) {
        s = NonAutorise;
        k = UtilisateurDejaLogue;
        return terminer();
    }
    // A grant left by an earlier login is replaced by the new request before anything is checked,
    // so the table does not show the old rights meanwhile.
    if (StatutAccorde(aClient.Statut)) {
        aClient.Statut = s;
        StockerEtape(aClient, aContexte);
    }

    const QString login = aContexte.TexteLogin(VersLoginCrypte(aClient.Login));
    const bool invite = login == QLatin1String(LOGIN_INVITE);
    if (invite && s != DemandeModifRestreinte && s != DemandeInvite) {
        s = NonAutorise;
        k = MotDePasseIncorrect;
        if (aClient.EstDirecte() && aContexte.SignalerLoginInvite)
            aContexte.SignalerLoginInvite(aClient);
        return terminer();
    }

    // For a guest request, kinds other than GP_Client are looked up by their extended account; a
    // GP_Client is looked up by its own login and has its extended account checked in
    // VerifierAccesInvite.
    const bool parLoginEtendu = s == DemandeInvite && aClient.GenreClient != GP_Client;
    const std::optional<TypeUtilisateur> utilisateur = aContexte.ChercherUtilisateur(
        VersLoginCrypte(parLoginEtendu ? aClient.LoginEtendu : aClient.Login));
    if (!utilisateur) {
        // Nothing below may grant anything to a login that matches no user.
        s = NonAutorise;
        k = LoginInconnu;
        return terminer();
    }

    if (s == DemandeInvite) {
        if (EstServeurOuService(aClient.GenreClient) && !utilisateur->AdminPotentiel) {
            s = NonAutorise;
            k = GroupeInconnu;
        }
    } else {
        if (aDemande.IdentProfilServeur == 0) {
            s = AutoriseModif;
        } else {
            const std::optional<TypeGroupeUtilisateurs> groupe =
                aContexte.GroupePourProfil(*utilisateur, aDemande.IdentProfilServeur);
            if (!groupe) {
                s = NonAutorise;
                k = GroupeInconnu;
            } else {
                // The group may narrow the request. For example, DemandeAutomatique starts as
                // DemandeModif, a GA_Consult group makes it DemandeConsult, and the later block
                // grants AutoriseConsult with LoginOk. An explicit DemandeModif with the same
                // group is refused instead, except for a web service.
                if (groupe->Autorisations == GA_ModifRestreinte)
                    s = DemandeModifRestreinte;
                if (groupe->Autorisations == GA_Consult && demande == DemandeAutomatique)
                    s = DemandeConsult;
                if (s == DemandeModif) {
                    if (groupe->Autorisations == GA_Consult) {
                        s = NonAutorise;
                        k = MotDePasseIncorrect;
                    }
                    // A web service is granted even with a consultation group; it keeps the
                    // code found so far, which tells it the group's limit.
                    if (aClient.GenreClient == GP_ServiceWeb || s == DemandeModif)
                        s = AutoriseModif;
                }
            }
        }
        StockerAvecStatut(aClient, s, aContexte);
    }

    // Reached by a direct request or through the group. Unlike the guest checks, an unassigned
    // event refuses here, and a refusal answers ConnexionRefusee whatever code the event wrote.
    if (s == DemandeModifRestreinte) {
        TypeResultatReponseLogin resultat = TypeResultatReponseLogin(k);
        const bool accorde =
            utilisateur->GenreUtilisateur == GU_Invite && evenements.SurVerifierAccesRestreint &&
            evenements.SurVerifierAccesRestreint(aClient.IdentEtendu,
                                                 VersLoginCrypte(aClient.LoginEtendu), resultat);
        if (accorde) {
            s = AutoriseModifRestreinte;
            k = resultat;
        } else {
            s = NonAutorise;
            k = ConnexionRefusee;
        }
        StockerAvecStatut(aClient, s, aContexte);
    }

    if (s == DemandeConsult) {
        s = AutoriseConsult;
        StockerAvecStatut(aClient, s, aContexte);
    }

    if (s == DemandeInvite && invite) {
        TypeResultatReponseLogin resultat = TypeResultatReponseLogin(k);
        if (VerifierAccesInvite(aClient, evenements, resultat)) {
            s = AutoriseModif;
            k = resultat;
            StockerAvecStatut(aClient, s, aContexte);
        } else {
            s = NonAutorise;
            k = resultat;
        }
    }
    return terminer();
}
