#pragma once
// The identity under which a piece of the program acts for the time being: this program's
// own login, or the user of a connection while one of its orders runs (published in the
// extension dictionary under guids::IGestionUtilisateurConnecte). Operations in this order.
#include "orders/Type_BaseUtilisateurs.h"
#include "platform/Interface.h"
#include "session/Type_LoginServeur.h"

#include <memory>

class IGestionUtilisateurConnecte : public virtual IInterface
{
public:
    virtual quint8 GenreUtilisateur() const = 0;
    virtual TypeLoginCrypte Login() const = 0;
    virtual quint32 IdentUtilisateur() const = 0;
    // Record number of the user IdentUtilisateur in the users table (0 when absent).
    virtual quint32 NumeroArticleUtilisateur() const = 0;
    virtual quint32 IdentEtendu() const = 0;
    // IdentUtilisateur when GenreUtilisateur is 0, else IdentEtendu.
    virtual quint32 IdentEffectif() const = 0;
    virtual TypeStatutConnection Statut() const = 0;
    virtual void LireTout(TypeStatutConnection &aStatut, quint8 &aGenreUtilisateur,
                          quint32 &aIdentUtilisateur, quint32 &aIdentEtendu) const = 0;
    // Stores the four values; Login becomes the login of the user with that ident (empty
    // when there is none).
    virtual void Renseigner(TypeStatutConnection aStatut, quint8 aGenreUtilisateur,
                            quint32 aIdentUtilisateur, quint32 aIdentEtendu) = 0;
    virtual void RenseignerSuperUtilisateur() = 0;
    virtual void Reinitialiser() = 0;
    virtual bool EstAdministratif() const = 0;
    virtual bool ADroit(qint32 aDroit) const = 0;
    virtual bool VerifierIdentifiants(const TypeLoginCrypte &aLogin,
                                      const TypeMotDePasseCrypte &aMotDePasse,
                                      TypeResultatReponseLogin &aResultat,
                                      quint32 &aIdentUtilisateur) = 0;
};
using IGestionUtilisateurConnectePtr = std::shared_ptr<IGestionUtilisateurConnecte>;
