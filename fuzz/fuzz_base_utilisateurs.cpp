// libFuzzer target: the users-base block of a fetch reply (TCommandeRecupererBaseUtilisateurs)
// as the main server sends it, loaded into the relay's copy of the users base. The first
// input byte is the kind of base asked for, the rest is the block. A block is loaded whole or
// not at all, both loading entries agree, the questions the relay asks of a loaded base hold,
// and what a loaded base transfers again loads to the same base.
#include "EnvironnementFuzz.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "users/GestionBaseUtilisateurs.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Questions are asked of that many users and profiles at most, so that an input costs little.
constexpr int ArticlesInterroges = 32;

TGestionBaseUtilisateurs NouvelleCopie()
{
    return TGestionBaseUtilisateurs(QStringLiteral("ZEB"), MBU_Client);
}

// The relay's questions: the login of each user finds that user, and rights and
// authorisations answer for every user and profile.
void Interroger(TGestionBaseUtilisateurs &aGestion)
{
    const TBaseXiUtilisateurs &base = aGestion.Base();
    QList<quint32> profils{0};
    for (quint32 numero : base.ProfilsServeurs().Numeros())
        if (profils.size() < ArticlesInterroges)
            profils.append(base.ProfilsServeurs().IdentParNumero(numero));
    int interroges = 0;
    for (quint32 numero : base.Utilisateurs().Numeros()) {
        if (++interroges > ArticlesInterroges)
            break;
        const TypeUtilisateur &utilisateur = *base.Utilisateurs().Article(numero);
        TypeUtilisateur trouve;
        fuzz::Verifier(aGestion.ChercherUtilisateurParLogin(utilisateur.LoginUtilisateur, trouve));
        fuzz::Verifier(trouve.Ident == utilisateur.Ident);
        for (quint32 profil : profils) {
            aGestion.DefinirProfilServeurCourant(profil);
            aGestion.AutorisationUtilisateur(utilisateur.Ident, profil);
            TypeGroupeUtilisateurs groupe;
            aGestion.GroupeUtilisateurPourProfil(utilisateur.Ident, profil, groupe);
            for (quint32 droit : {0u, 7u, 8u, 63u, 0xFFFFFFFFu})
                aGestion.ADroit(utilisateur.Ident, droit);
        }
    }
    TypeUtilisateur integre;
    aGestion.LireUtilisateurIntegre(integre);
    TypeGroupeUtilisateurs groupeIntegre;
    aGestion.LireGroupeIntegre(groupeIntegre);
    for (quint32 profil : profils)
        if (aGestion.ProfilServeurCharge(profil))
            aGestion.SignalerDepartServeurProfil(profil);
}

// The relay's path: the reply's block applied to the published base.
bool Appliquer(const TCommandeRecupererBaseUtilisateurs &aReponse,
               TGestionBaseUtilisateurs &aGestion)
{
    try {
        aReponse.AppliquerBaseRecue(aGestion);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    fuzz::PreparerEnvironnement(aArgc, aArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    if (aTaille == 0)
        return 0;
    const quint8 genre = aDonnees[0];
    const QByteArray bloc(reinterpret_cast<const char *>(aDonnees + 1),
                          static_cast<qsizetype>(aTaille - 1));
    TCommandeRecupererBaseUtilisateurs reponse(genre);
    reponse.SetBloc(bloc);

    TGestionBaseUtilisateurs gestion = NouvelleCopie();
    const bool charge = Appliquer(reponse, gestion);
    TGestionBaseUtilisateurs autre = NouvelleCopie();
    fuzz::Verifier((autre.ChargerBloc(genre, bloc) == nullptr) == charge);
    if (!charge) {
        fuzz::Verifier(gestion.ContenuATransferer(0) == TContenuBaseUtilisateurs());
        return 0;
    }

    const QByteArray transfere = EncoderBlocBaseUtilisateurs(gestion.ContenuATransferer(genre));
    Interroger(gestion);
    // Loading the same block over a loaded base replaces it the same way.
    fuzz::Verifier(Appliquer(reponse, gestion));

    TGestionBaseUtilisateurs copie = NouvelleCopie();
    fuzz::Verifier(copie.ChargerBloc(genre, transfere) == nullptr);
    fuzz::Verifier(EncoderBlocBaseUtilisateurs(copie.ContenuATransferer(genre)) == transfere);
    return 0;
}
