#include "session/IdentificationLocale.h"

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

TChiffreurClientServeur ChiffreurAuthentification(const TypeUtilisateur &aUtilisateur)
{
    return TChiffreurClientServeur(TexteLogin(aUtilisateur.LoginUtilisateur),
                                   TexteMotDePasse(aUtilisateur.MotDePasse), QString(), QString());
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
    if (aTaille >= 1 && TailleEnveloppe(aTaille - 1, TailleMasque)) {
        const TXiUtilisateur &utilisateurs = FBase.Base().Utilisateurs();
        QByteArray clair;
        for (quint32 numero : utilisateurs.Numeros()) {
            const TypeUtilisateur *u = utilisateurs.Article(numero);
            if (!u)
                continue;
            TChiffreurClientServeur chiffreur(TexteLogin(u->LoginUtilisateur), QString());
            if (Ouvrir(chiffreur, aDonnees + 1, aTaille - 1, TailleMasque, clair)) {
                std::memcpy(masque.data(), clair.constData(), TailleMasque);
                trouve = *u;
                identifie = MasqueValide(masque);
                break;
            }
        }
    }
    if (!identifie)
        return {LoginInconnu, reponse.Octets()};

    TypeValeurServeur valeur;
    TSingletonCryptographieMS::Instance().OctetsAleatoires(valeur.data(), qsizetype(valeur.size()));
    aClient.ModeDeLogin = aDonnees[0];
    aClient.GenreUtilisateur = trouve.GenreUtilisateur;
    aClient.IdentUtilisateur = trouve.Ident;
    aClient.IdentEtendu = 0;
    aClient.Masque = masque;
    aClient.Challenge = valeur;

    reponse.Resultat = LoginOk;
    reponse.GenreUtilisateur = trouve.GenreUtilisateur;
    reponse.IdentUtilisateur = trouve.Ident;
    // Only an intermediary needs the login (it keeps it for its own record of the client).
    if (!aClient.EstDirecte())
        reponse.Login = trouve.LoginUtilisateur.FValeurCryptee;
    TChiffreurClientServeur chiffreur = ChiffreurAuthentification(trouve);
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

    TypeUtilisateur utilisateur;
    if (!MasqueValide(masque) || !TailleEnveloppe(aTaille, TailleBlocAuthentification) ||
        !FBase.LireUtilisateur(aClient.IdentUtilisateur, utilisateur))
        return refus();
    TChiffreurClientServeur chiffreur = ChiffreurAuthentification(utilisateur);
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
    reponse.GenreUtilisateur = utilisateur.GenreUtilisateur;
    reponse.IdentUtilisateur = utilisateur.Ident;
    reponse.IdentEtendu = 0;
    reponse.ParametresClair =
        aCleEnClair ? aCle : TypeCleSession::DepuisTexte(GenererTexteCleSession());
    reponse.ChiffrerParametres(chiffreur, aCle);

    aClient.Login = utilisateur.LoginUtilisateur.FValeurCryptee;
    aClient.MotDePasse = utilisateur.MotDePasse.FValeurCryptee;
    aClient.GenreUtilisateur = utilisateur.GenreUtilisateur;
    return {LoginOk, reponse.Octets()};
}
