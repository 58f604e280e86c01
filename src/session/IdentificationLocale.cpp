#include "session/IdentificationLocale.h"

#include "session/Const_Serveur.h"
#include "session/Type_LoginClient.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/CleSession.h"
#include "transport/CryptographieMS.h"
#include "users/ChiffrementLogin.h"
#include "users/I_GestionNetBaseUtilisateurs.h"

#include <bit>
#include <cstring>

namespace
{

constexpr int TailleMasque = 16;
constexpr int TaillePreuve = 32;
constexpr int TailleBlocAuthentification = TaillePreuve + 16;

// The plain text of an envelope under aChiffreur when it opens to exactly aTaille bytes.
bool Ouvrir(TChiffreurClientServeur &aChiffreur, const quint8 *aEnveloppe, quint32 aTaille,
            int aTailleClair, QByteArray &aClair)
{
    try {
        return aChiffreur.TryDechiffrer(aEnveloppe, aTaille, aClair) &&
               aClair.size() == aTailleClair;
    } catch (const std::exception &) {
        return false;
    }
}

// Cheap check before any decryption: the envelope of aTailleClair bytes has one size.
bool TailleEnveloppe(quint32 aTaille, int aTailleClair)
{
    return aTaille == TChiffreurClientServeur::TailleApresChiffrement(quint64(aTailleClair));
}

// The credentials a client keys its envelopes with: the user's own login and password, or,
// for a guest with an extended account (how a relay logs in), the guest code with an empty
// password followed by the account's login and password.
struct TypeCles {
    QString Login;
    QString MotDePasse;
    QString LoginEtendu;
    QString MotDePasseEtendu;
};

TypeCles Cles(const TypeUtilisateur &aUtilisateur, bool aEtendu)
{
    if (aEtendu)
        return {QString::fromLatin1(LOGIN_INVITE), QString(),
                TexteLogin(aUtilisateur.LoginUtilisateur),
                TexteMotDePasse(aUtilisateur.MotDePasse)};
    return {TexteLogin(aUtilisateur.LoginUtilisateur), TexteMotDePasse(aUtilisateur.MotDePasse),
            QString(), QString()};
}

TChiffreurClientServeur ChiffreurAuthentification(const TypeCles &aCles)
{
    return TChiffreurClientServeur(aCles.Login, aCles.MotDePasse, aCles.LoginEtendu,
                                   aCles.MotDePasseEtendu);
}

void OublierIdentification(TypeClientIP &aClient)
{
    aClient.Masque.fill(0);
    aClient.Challenge.fill(0);
}

} // namespace

bool TIdentificationLocale::MasqueValide(const TypeMasqueCryptage &aMasque)
{
    quint32 vus = 0;
    for (quint8 o : aMasque)
        vus |= 1u << (o & 0x1F);
    return std::popcount(vus) == TailleMasque;
}

TypeReponseIdentificationLocale
TIdentificationLocale::RepondreIdentification(const quint8 *aDonnees, quint32 aTaille,
                                              TypeClientIP &aClient) const
{
    OublierIdentification(aClient);
    TypeReponseIdentification reponse;
    reponse.Resultat = LoginInconnu;

    TypeUtilisateur trouve;
    TypeMasqueCryptage masque{};
    bool identifie = false;
    bool etendu = false;
    bool ouvert = false;
    if (aTaille >= 1 && TailleEnveloppe(aTaille - 1, TailleMasque)) {
        const TXiUtilisateur &utilisateurs = FBase.Base().Utilisateurs();
        QByteArray clair;
        // Own logins first, then the guest code with each user as extended account.
        for (const bool formeEtendue : {false, true}) {
            for (quint32 numero : utilisateurs.Numeros()) {
                const TypeUtilisateur *u = utilisateurs.Article(numero);
                if (!u)
                    continue;
                const TypeCles cles = Cles(*u, formeEtendue);
                TChiffreurClientServeur chiffreur(cles.Login, cles.LoginEtendu);
                if (Ouvrir(chiffreur, aDonnees + 1, aTaille - 1, TailleMasque, clair)) {
                    std::memcpy(masque.data(), clair.constData(), TailleMasque);
                    trouve = *u;
                    etendu = formeEtendue;
                    ouvert = true;
                    identifie = MasqueValide(masque);
                    break;
                }
            }
            if (ouvert)
                break;
        }
    }
    if (!identifie)
        return {LoginInconnu, reponse.Octets()};

    TypeValeurServeur valeur;
    TSingletonCryptographieMS::Instance().OctetsAleatoires(valeur.data(), qsizetype(valeur.size()));
    aClient.ModeDeLogin = aDonnees[0];
    // A guest with an extended account is recorded as the guest; the account stays in
    // IdentEtendu until the authentication proves its password.
    aClient.GenreUtilisateur = etendu ? quint8(GU_Invite) : quint8(trouve.GenreUtilisateur);
    aClient.IdentUtilisateur = etendu ? 0 : trouve.Ident;
    aClient.IdentEtendu = etendu ? trouve.Ident : 0;
    aClient.Masque = masque;
    aClient.Challenge = valeur;

    reponse.Resultat = LoginOk;
    reponse.GenreUtilisateur = aClient.GenreUtilisateur;
    reponse.IdentUtilisateur = aClient.IdentUtilisateur;
    reponse.IdentEtendu = aClient.IdentEtendu;
    // Only an intermediary needs the login (it keeps it for its own record of the client).
    if (!aClient.EstDirecte())
        reponse.Login = etendu ? LoginDepuisTexte(QString::fromLatin1(LOGIN_INVITE)).FValeurCryptee
                               : trouve.LoginUtilisateur.FValeurCryptee;
    TChiffreurClientServeur chiffreur = ChiffreurAuthentification(Cles(trouve, etendu));
    reponse.ChiffrerValeurServeur(chiffreur, valeur);
    return {LoginOk, reponse.Octets()};
}

TypeReponseIdentificationLocale
TIdentificationLocale::RepondreAuthentification(const quint8 *aDonnees, quint32 aTaille,
                                                TypeClientIP &aClient, bool aCleEnClair,
                                                TypeCleSession &aCle) const
{
    const TypeMasqueCryptage masque = aClient.Masque;
    const TypeChallenge valeur = aClient.Challenge;
    // One attempt per identification: a new guess needs a new server value.
    OublierIdentification(aClient);

    auto refus = []() {
        TypeReponseAuthentification r;
        r.Resultat = MotDePasseIncorrect;
        QByteArray octets = r.Octets();
        octets.resize(TailleReponseAuthentificationRefusee, '\0');
        return TypeReponseIdentificationLocale{MotDePasseIncorrect, octets};
    };

    // The identification left the account in IdentEtendu for a guest with an extended one.
    const bool etendu = aClient.IdentUtilisateur == 0 && aClient.IdentEtendu != 0;
    TypeUtilisateur utilisateur;
    if (!MasqueValide(masque) || !TailleEnveloppe(aTaille, TailleBlocAuthentification) ||
        !FBase.LireUtilisateur(etendu ? aClient.IdentEtendu : aClient.IdentUtilisateur,
                               utilisateur))
        return refus();
    TChiffreurClientServeur chiffreur = ChiffreurAuthentification(Cles(utilisateur, etendu));
    QByteArray bloc;
    if (!Ouvrir(chiffreur, aDonnees, aTaille, TailleBlocAuthentification, bloc))
        return refus();
    const auto *preuve = reinterpret_cast<const quint8 *>(bloc.constData());
    quint8 ecart = 0;
    for (int i = 0; i < TailleMasque; ++i)
        ecart |= quint8(preuve[masque[i] & 0x1F] ^ valeur[i]);
    if (ecart != 0)
        return refus();

    aCle = TypeCleSession::DepuisTexte(GenererTexteCleSession());
    TypeReponseAuthentification reponse;
    reponse.Resultat = LoginOk;
    reponse.GenreUtilisateur = etendu ? quint8(GU_Invite) : quint8(utilisateur.GenreUtilisateur);
    reponse.IdentUtilisateur = etendu ? 0 : utilisateur.Ident;
    reponse.IdentEtendu = etendu ? utilisateur.Ident : 0;
    reponse.ParametresClair =
        aCleEnClair ? aCle : TypeCleSession::DepuisTexte(GenererTexteCleSession());
    reponse.ChiffrerParametres(chiffreur, aCle);

    if (etendu) {
        aClient.Login = LoginDepuisTexte(QString::fromLatin1(LOGIN_INVITE)).FValeurCryptee;
        aClient.MotDePasse = MotDePasseDepuisTexte(QString()).FValeurCryptee;
        aClient.LoginEtendu = utilisateur.LoginUtilisateur.FValeurCryptee;
        aClient.MotDePasseEtendu = utilisateur.MotDePasse.FValeurCryptee;
        aClient.GenreUtilisateur = GU_Invite;
    } else {
        aClient.Login = utilisateur.LoginUtilisateur.FValeurCryptee;
        aClient.MotDePasse = utilisateur.MotDePasse.FValeurCryptee;
        aClient.GenreUtilisateur = utilisateur.GenreUtilisateur;
    }
    return {LoginOk, reponse.Octets()};
}
