/*
 * Sets up process-wide state first (settings folder, listening address, dictionary extensions),
 * then builds the server module on top of it; the destructor takes all this down again. Since that
 * state is shared, two relays alive at once would overwrite each other's. Clients record what they
 * receive through callbacks, and Connecter runs the event loop until those records are filled. The
 * caller must publish the relay before connecting anyone.
 */
#include "RelaisEnMemoire.h"

#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "platform/SocketTcp.h"
#include "security/BlackListageClientServeur.h"
#include "settings/DossierParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpServeur.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

namespace
{

// Used both to create the users and to log them in, so the two sides agree.
const QString MotDePasse = QStringLiteral("secret");

TypeUtilisateur Utilisateur(quint32 aIdent, const QString &aLogin, TypeGenreUtilisateur aGenre)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = aGenre;
    u.NomUtilisateur = aLogin;
    u.LoginUtilisateur = LoginDepuisTexte(aLogin);
    u.MotDePasse = MotDePasseDepuisTexte(MotDePasse);
    return u;
}

} // namespace

TClientEnMemoire::TClientEnMemoire()
{
    // The callbacks keep the address of this object, so it must not move. Connecter allocates each
    // client on the heap, and growth of the Clients vector leaves them in place.
    Client->SurReceptionHostServeur = [this](QObject *, qint32, const TypeEnvoiHostServeur &) {
        HostRecu = true;
        return true;
    };
    Client->SurReponseLogin = [this](qint32, quint8, quint32, quint32, TypeStatutConnection aStatut,
                                     TypeResultatReponseLogin) { StatutAccorde = aStatut; };
    Client->DeconnexionApplicatif = [this](QObject *, qint32, TypeModeDeconnexionApplicatif aCause,
                                           double) { Deconnexions.push_back(aCause); };
}

TClientEnMemoire::~TClientEnMemoire()
{
    // Client is the first member and so is destroyed last, after the fields its callbacks write
    // to. Deactivating it here lets a late disconnection be recorded while those fields still
    // exist.
    Client->Desactiver(MDA_Aucun, {}, true);
}

TRelaisEnMemoire::TRelaisEnMemoire()
{
    parametres::DefinirDossierParametres(FDossier.path());
    // The previous address is kept for the destructor to put back.
    FAdresseEcoute = platform::AdresseEcouteTcp();
    platform::DefinirAdresseEcouteTcp(QHostAddress(QHostAddress::LocalHost));
    FDocument = std::make_shared<TPersistanceParametresApplicatif>(
        QDir(FDossier.path()).filePath(QStringLiteral("relais.xcfg")));
    TSingletonDictionnaireExtensions::AjouterExtension(
        guids::IStockageParametresConnexionServeur,
        std::make_shared<TStockageParametresConnexionServeur>(FDocument));

    FBase = std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Client);
    FBase->Charger();
    FBase->Base().Utilisateurs().Ajouter(
        Utilisateur(1, QStringLiteral("ADMIN"), GU_SuperUtilisateur));
    FBase->Base().Utilisateurs().Ajouter(Utilisateur(7, QStringLiteral("martin"), GU_Standard));
    FBase->Base().Utilisateurs().Ajouter(Utilisateur(8, QStringLiteral("dupont"), GU_Standard));
    // Designates ADMIN, added above with ident 1.
    FBase->Base().DefinirUtilisateurIntegre(1);
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, FBase);

    FModule = std::make_unique<TModuleServeurRelais>(FDocument);
    FModule->Configurer(QStringLiteral("ZEB"), QStringLiteral("55300"), true,
                        QStringLiteral("49600"));
    FAdmin = std::make_shared<TAdminRelaisPublication>(FModule->Serveur());
    // These settings replace those of Configurer: no UDP, and a TCP port chosen by the system
    // instead of 49600.
    FAdmin->DefinirActiverUdp(false);
    FAdmin->DefinirPortTcpServeur(QStringLiteral("0"));
    // A client that logs in fetches the users base: orders without an interlocutor carry
    // ident 0, users-base orders ident 8.
    FInterlocuteurs = std::make_shared<TGestionnaireInterlocuteurs>();
    for (const qint32 ident : {0, 8})
        FInterlocuteurs->Ajouter(ident, std::make_shared<TInterlocuteur>(ident, &Serveur()));
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                       FInterlocuteurs);
    // Loopback connects often: keep 127.0.0.1 clear of suspensions.
    Serveur().BlackListage().SetLimiteBlackListage(false, 100000);
    Serveur().BlackListage().SetLimiteBlackListage(true, 100000);
}

TRelaisEnMemoire::~TRelaisEnMemoire()
{
    // Clients go first, while the server can still see them leave, then the administrator, built
    // on that server, then the module. The extensions are removed only after their user, the
    // module, is gone.
    Clients.clear();
    FAdmin.reset();
    FModule.reset();
    for (const QUuid &g :
         {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs,
          guids::IStockageParametresConnexionServeur, guids::IGestionnaireInterlocuteurs})
        TSingletonDictionnaireExtensions::SupprimerExtension(g);
    platform::DefinirAdresseEcouteTcp(FAdresseEcoute);
    parametres::DefinirDossierParametres(QString());
}

quint16 TRelaisEnMemoire::Port() const
{
    // The real port, not the configured "0".
    return Serveur().CommunicationTcpServeur()->PortEcoute();
}

bool TRelaisEnMemoire::Attendre(const std::function<bool()> &aCondition, int aDelaiMaxMs)
{
    QDeadlineTimer limite(aDelaiMaxMs);
    // The condition is tested before the deadline, so a condition that already holds succeeds even
    // with a delay of 0, and one met during the last turn still counts.
    while (!aCondition()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TClientEnMemoire &TRelaisEnMemoire::Connecter(TypeGenreProcess aGenre, const QString &aLogin)
{
    Clients.push_back(std::make_unique<TClientEnMemoire>());
    TClientEnMemoire &c = *Clients.back();
    c.Client->SetGenreApplication(aGenre);
    c.Client->ConnecterServeur(QStringLiteral("127.0.0.1"), QString::number(Port()));
    // The ident and the host record arrive separately, and the login below needs the ident. If the
    // wait runs out, the client is returned all the same, with these fields showing how far it
    // got.
    Attendre([&] { return c.Ident() != 0 && c.HostRecu; });
    if (!aLogin.isEmpty()) {
        c.Client->DefinirStatutDemande(DemandeModif);
        c.Client->DemanderIdentification(c.Ident(), ML_ModeAdministratif, LoginDepuisTexte(aLogin),
                                         MotDePasseDepuisTexte(MotDePasse), TypeLoginCrypte{},
                                         TypeMotDePasseCrypte{});
        Attendre([&] { return c.StatutAccorde.has_value(); });
    }
    return c;
}
