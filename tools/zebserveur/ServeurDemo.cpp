#include "ServeurDemo.h"

#include "commun/OrdresDemo.h"
#include "platform/Exception.h"
#include "security/BlackListageClientServeur.h"
#include "serialization/GestionnaireInterlocuteurs.h"
#include "serialization/Interlocuteur.h"
#include "session/Const_Serveur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"
#include "transport/XiClientConnecte.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <iterator>

void RecenserClassesSerialisation();

TOvServeurDemo::TOvServeurDemo()
{
    // The authentication handler is wrapped: once it switched a direct connection to its
    // session key, the clear demonstration mode puts the channel back to clear.
    TXiOrdreReseau &ordres = CommunicationTcpServeur()->OrdresReseau();
    for (quint32 numero : ordres.Numeros()) {
        TypeOrdreReseau ordre;
        if (!ordres.Lire(numero, ordre) || ordre.OrdreID != CM_DEMANDER_AUTHENTIFICATION)
            continue;
        ordre.TraitementOrdre = [this, suivant = ordre.TraitementOrdre](
                                    const TypeSockAddrIn &aAdresse, const TypeInfosEchange &aInfos,
                                    quint32 aOrdreID, const quint8 *aParametre, quint32 aTaille) {
            const bool resultat = suivant(aAdresse, aInfos, aOrdreID, aParametre, aTaille);
            quint32 cle;
            TypeClientIP client;
            if (CanalClair && ChercherClient(aInfos.IdentConnexion, cle, client) &&
                client.EstDirecte()) {
                client.InfosFluxDonnees.Reinitialiser();
                CommunicationTcpServeur()->ModifierClient(cle, client, false);
            }
            return resultat;
        };
        ordres.Modifier(numero, ordre);
    }
}

void TOvServeurDemo::DeconnexionApplicative(QObject *aSender, qint32 aIdentConnexion,
                                            TypeModeDeconnexionApplicatif aCause, double aParam)
{
    TOvServeur::DeconnexionApplicative(aSender, aIdentConnexion, aCause, aParam);
    quint32 cle;
    TypeClientIP client;
    if (ChercherClient(aIdentConnexion, cle, client) && !client.EstDirecte())
        CommunicationTcpServeur()->ClientNumeroDeconnecte(cle, true);
}

bool TOvServeurDemo::Logue(qint32 aIdentConnexion) const
{
    TypeClientIP client;
    return LireClientConnecte(aIdentConnexion, client) && StatutAccorde(client.Statut);
}

bool TOvServeurDemo::TraiterDemanderModeExclusif(const TypeSockAddrIn &,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *, quint32)
{
    if (SurDemandeModeExclusif)
        SurDemandeModeExclusif(aInfosEchange.IdentConnexion, true);
    CommunicationTcpServeur()->EnvoyerReponseDemModeExclusif(
        aInfosEchange.IdentConnexion, Logue(aInfosEchange.IdentConnexion) ? 1 : 0);
    return true;
}

bool TOvServeurDemo::TraiterQuitterModeExclusif(const TypeSockAddrIn &,
                                                const TypeInfosEchange &aInfosEchange, quint32,
                                                const quint8 *, quint32)
{
    if (SurDemandeModeExclusif)
        SurDemandeModeExclusif(aInfosEchange.IdentConnexion, false);
    CommunicationTcpServeur()->EnvoyerReponseLibModeExclusif(
        aInfosEchange.IdentConnexion, Logue(aInfosEchange.IdentConnexion) ? 1 : 0);
    return true;
}

bool LireVersionDemo(const QString &aTexte, std::array<quint32, 4> &aVersion)
{
    const QStringList parties = aTexte.split(QLatin1Char('.'));
    if (parties.size() != 4)
        return false;
    std::array<quint32, 4> version{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        version[size_t(i)] = parties[i].toUInt(&ok);
        if (!ok)
            return false;
    }
    aVersion = version;
    return true;
}

void TOvServeurDemo::ReceptionHostClient(QObject *aSender, qint32 aIdentConnexion,
                                         const TypeEnvoiHostClient &aHostClient)
{
    TypeClientIP client;
    if (LireClientConnecte(aIdentConnexion, client) && !client.EstDirecte())
        CommunicationTcp()->EnvoyerHostServeur({aIdentConnexion, GE_Unique});
    TOvServeur::ReceptionHostClient(aSender, aIdentConnexion, aHostClient);
}

TServeurDemo::TServeurDemo(TJournal aJournal)
    : FJournal(std::move(aJournal)),
      FBase(std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Reference)),
      FInterlocuteurs(std::make_shared<TGestionnaireInterlocuteurs>())
{
    RecenserClassesSerialisation();
    RecenserOrdresDemo();
    TRequeteEchoDemo::SurTraitement = [this](const TRequeteEchoDemo &aRequete) {
        if (!FOptions.Silencieux)
            Journaliser(QStringLiteral("Écho de %1 octets pour la connexion %2")
                            .arg(aRequete.Charge().size())
                            .arg(aRequete.IdentConnexion()));
    };
    TMessageLibreDemo::SurReception = [this](const TMessageLibreDemo &aMessage) {
        Journaliser(
            QStringLiteral("Message de %1 : %2").arg(aMessage.Emetteur(), aMessage.Texte()));
    };
    FServeur.RemplirHost = [this](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
        aHost.NomFichier.DefinirTexte(QStringLiteral("zebserveur"));
        aHost.VersionBase.NoVersion = FOptions.Version[0];
        aHost.VersionBase.NoSousVersion = FOptions.Version[1];
        aHost.VersionBase.NoRelease = FOptions.Version[2];
        aHost.VersionBase.NoSousRelease = FOptions.Version[3];
    };
    FServeur.SurDemandeModeExclusif = [this](qint32 aIdent, bool aEntrer) {
        Journaliser((aEntrer ? QStringLiteral("Demande de mode exclusif de la connexion %1")
                             : QStringLiteral("Fin de mode exclusif demandée par la connexion %1"))
                        .arg(aIdent));
    };
    FServeur.SurChangementClientsConnectes =
        [this](quint32, TypeGenreChangementClientsConnectes aChangement, quint32 aIdent) {
            if (aChangement == GCCC_Creation && aIdent != 0)
                Journaliser(QStringLiteral("Connexion %1 ouverte").arg(aIdent));
            else if (aChangement == GCCC_Suppression)
                Journaliser(QStringLiteral("Connexion %1 fermée").arg(aIdent));
        };
    FServeur.DeconnexionApplicatif = [this](QObject *, qint32 aIdent,
                                            TypeModeDeconnexionApplicatif aCause, double) {
        Journaliser(QStringLiteral("Déconnexion de la connexion %1 (cause %2)")
                        .arg(aIdent)
                        .arg(static_cast<int>(aCause)));
    };
    FServeur.SurDebutRequete = [this] {
        if (!FOptions.Silencieux)
            Journaliser(QStringLiteral("Début de requête"));
    };
    FServeur.SurFinRequete = [this] {
        if (!FOptions.Silencieux)
            Journaliser(QStringLiteral("Fin de requête"));
    };
    connect(&FSurveillance, &QFileSystemWatcher::fileChanged, this, [this](const QString &) {
        Journaliser(QStringLiteral("Fichier des utilisateurs modifié"));
        RechargerUtilisateurs();
    });
}

TServeurDemo::~TServeurDemo()
{
    Arreter();
    TRequeteEchoDemo::SurTraitement = nullptr;
    TMessageLibreDemo::SurReception = nullptr;
}

void TServeurDemo::Journaliser(const QString &aTexte) const
{
    if (FJournal)
        FJournal(aTexte);
}

void TServeurDemo::Demarrer(const TOptionsServeurDemo &aOptions)
{
    FOptions = aOptions;
    FServeur.CanalClair = aOptions.CanalClair;
    const TContenuFichierUtilisateurs contenu =
        LireFichierUtilisateurs(aOptions.FichierUtilisateurs);
    FBase->Charger();
    Appliquer(contenu);
    Journaliser(QStringLiteral("Base des utilisateurs chargée : %1 utilisateurs, %2 groupes, "
                               "%3 profils, %4 affectations")
                    .arg(contenu.Utilisateurs.size())
                    .arg(contenu.Groupes.size())
                    .arg(contenu.Profils.size())
                    .arg(contenu.Affectations.size()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, FBase);
    // Orders sent without an interlocutor carry ident 0; users-base orders their own.
    FInterlocuteurs->Ajouter(0, std::make_shared<TInterlocuteur>(0, &FServeur));
    FInterlocuteurs->Ajouter(
        IDENT_INTERLOCUTEUR_BASE_UTILISATEURS,
        std::make_shared<TInterlocuteur>(IDENT_INTERLOCUTEUR_BASE_UTILISATEURS, &FServeur));
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                       FInterlocuteurs);
    // The first profile of the file is the one this server serves: logins are checked
    // against its assignments.
    if (!contenu.Profils.empty())
        FServeur.SetIdentProfilServeur(contenu.Profils.front().Ident);
    // The demonstration and the load generator open many connections from one address in
    // a short time: the black-listing thresholds are raised so they are not suspended.
    FServeur.BlackListage().SetLimiteBlackListage(false, 1000000);
    FServeur.BlackListage().SetLimiteBlackListage(true, 1000000);
    FServeur.DefinirActiverUdp(!aOptions.PortUdp.isEmpty());
    if (!aOptions.PortUdp.isEmpty())
        FServeur.DefinirPortLocalUdp(aOptions.PortUdp);
    FServeur.DefinirPortLocalTcp(aOptions.PortTcp);
    if (!aOptions.Adresse.isEmpty())
        FServeur.CommunicationTcp()->DefinirAdresseLocale(aOptions.Adresse);
    FServeur.Demarrer();
    if (!FServeur.TcpActif())
        throw Exception(
            QStringLiteral("Écoute TCP impossible sur le port %1").arg(aOptions.PortTcp));
    FDemarre = true;
    FSurveillance.addPath(aOptions.FichierUtilisateurs);
    Journaliser(QStringLiteral("Version annoncée : %1.%2.%3.%4")
                    .arg(aOptions.Version[0])
                    .arg(aOptions.Version[1])
                    .arg(aOptions.Version[2])
                    .arg(aOptions.Version[3]));
    if (aOptions.CanalClair)
        Journaliser(QStringLiteral("Canal en clair après le login (démonstration uniquement)"));
    Journaliser(QStringLiteral("Écoute TCP sur le port %1").arg(PortTcp()));
    if (FServeur.UdpActif())
        Journaliser(QStringLiteral("Présence UDP sur le port %1").arg(aOptions.PortUdp));
}

void TServeurDemo::Arreter()
{
    if (!FDemarre)
        return;
    FDemarre = false;
    FServeur.Arreter(MDA_ArretFonctionServeur);
    for (const QUuid &g : {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs,
                           guids::IGestionnaireInterlocuteurs})
        TSingletonDictionnaireExtensions::SupprimerExtension(g);
    Journaliser(QStringLiteral("Serveur arrêté"));
}

quint16 TServeurDemo::PortTcp() const
{
    return FServeur.CommunicationTcpServeur()->PortEcoute();
}

void TServeurDemo::EnvoyerATousLogues(const TOrdreReseauPtr &aOrdre)
{
    aOrdre->SetInterlocuteur(FInterlocuteurs->Interlocuteur(0));
    IResultatPtr resultat;
    FServeur.EnvoyerOrdreReseauAsynchrone(1, {0, GE_TousLogues}, resultat, 0, aOrdre);
}

void TServeurDemo::Diffuser(const QString &aTexte)
{
    ++FNumeroDiffusion;
    EnvoyerATousLogues(std::make_shared<TCommandeDiffuseeDemo>(FNumeroDiffusion, aTexte));
    Journaliser(QStringLiteral("Commande %1 diffusée : %2").arg(FNumeroDiffusion).arg(aTexte));
}

void TServeurDemo::EnvoyerMessage(const QString &aTexte)
{
    EnvoyerATousLogues(std::make_shared<TMessageLibreDemo>(QStringLiteral("zebserveur"), aTexte));
    Journaliser(QStringLiteral("Message envoyé : %1").arg(aTexte));
}

void TServeurDemo::RechargerUtilisateurs()
{
    try {
        const int n = Appliquer(LireFichierUtilisateurs(FOptions.FichierUtilisateurs));
        Journaliser(
            QStringLiteral("Base des utilisateurs rechargée : %1 changements diffusés").arg(n));
    } catch (const Exception &e) {
        Journaliser(e.Message());
    }
    // Editors often replace the file: watch the new one.
    if (!FSurveillance.files().contains(FOptions.FichierUtilisateurs))
        FSurveillance.addPath(FOptions.FichierUtilisateurs);
}

namespace
{
// Brings one table to aVoulus: creation, modification, deletion by ident. The table tells
// the session of each change, which pushes the modification order to the logged clients.
template <class T, class Table, class Modifier>
int Synchroniser(const std::vector<T> &aVoulus, const Table &aTable, Modifier aModifier)
{
    int changements = 0;
    for (const T &voulu : aVoulus) {
        T actuel;
        const bool existe = aTable.LireParIdent(voulu.Ident, actuel);
        if (existe && actuel == voulu)
            continue;
        aModifier(existe ? GM_Modification : GM_Creation, voulu.Ident, voulu);
        ++changements;
    }
    std::vector<quint32> aSupprimer;
    for (quint32 numero : aTable.Numeros()) {
        const quint32 ident = aTable.IdentParNumero(numero);
        if (std::none_of(aVoulus.begin(), aVoulus.end(),
                         [ident](const T &v) { return v.Ident == ident; }))
            aSupprimer.push_back(ident);
    }
    for (quint32 ident : aSupprimer) {
        aModifier(GM_Suppression, ident, T{});
        ++changements;
    }
    return changements;
}
} // namespace

int TServeurDemo::Appliquer(const TContenuFichierUtilisateurs &aContenu)
{
    TGestionBaseUtilisateurs &g = *FBase;
    TBaseXiUtilisateurs &base = g.Base();
    int n = 0;
    // Assignments go first on deletion and last on creation: they refer to the others.
    std::vector<TypeAffectationUtilisateur> affectations;
    auto numeroAffectations = [&] {
        affectations.clear();
        for (TypeAffectationUtilisateur a : aContenu.Affectations) {
            a.NumeroProfilServeur = base.ProfilsServeurs().NumeroParIdent(a.NumeroProfilServeur);
            a.NumeroGroupeUtilisateurs =
                base.GroupesUtilisateurs().NumeroParIdent(a.NumeroGroupeUtilisateurs);
            a.NumeroUtilisateur = base.Utilisateurs().NumeroParIdent(a.NumeroUtilisateur);
            affectations.push_back(a);
        }
    };
    auto modifierAffectation = [&](TypeGenreModif m, quint32 i,
                                   const TypeAffectationUtilisateur &a) {
        g.ModifierAffectationUtilisateur(m, i, a);
    };
    // Remove the assignments that are gone before the records they point at.
    {
        std::vector<TypeAffectationUtilisateur> gardees;
        for (const TypeAffectationUtilisateur &a : aContenu.Affectations) {
            TypeAffectationUtilisateur actuelle;
            if (base.AffectationsUtilisateurs().LireParIdent(a.Ident, actuelle))
                gardees.push_back(actuelle);
        }
        n += Synchroniser(gardees, base.AffectationsUtilisateurs(), modifierAffectation);
    }
    // Logins and passwords are scrambled with a random seed: an unchanged text keeps the
    // stored bytes so that it does not count as a change.
    std::vector<TypeUtilisateur> utilisateurs = aContenu.Utilisateurs;
    for (TypeUtilisateur &u : utilisateurs) {
        TypeUtilisateur actuel;
        if (!base.Utilisateurs().LireParIdent(u.Ident, actuel))
            continue;
        if (TexteLogin(actuel.LoginUtilisateur) == TexteLogin(u.LoginUtilisateur))
            u.LoginUtilisateur = actuel.LoginUtilisateur;
        if (TexteMotDePasse(actuel.MotDePasse) == TexteMotDePasse(u.MotDePasse))
            u.MotDePasse = actuel.MotDePasse;
    }
    n += Synchroniser(utilisateurs, base.Utilisateurs(),
                      [&](TypeGenreModif m, quint32 i, const TypeUtilisateur &u) {
                          g.ModifierUtilisateur(m, i, u);
                      });
    n += Synchroniser(aContenu.Groupes, base.GroupesUtilisateurs(),
                      [&](TypeGenreModif m, quint32 i, const TypeGroupeUtilisateurs &x) {
                          g.ModifierGroupeUtilisateurs(m, i, x);
                      });
    n += Synchroniser(aContenu.Profils, base.ProfilsServeurs(),
                      [&](TypeGenreModif m, quint32 i, const TypeProfilServeur &x) {
                          g.ModifierProfilServeur(m, i, x);
                      });
    numeroAffectations();
    n += Synchroniser(affectations, base.AffectationsUtilisateurs(), modifierAffectation);
    for (const TypeUtilisateur &u : aContenu.Utilisateurs)
        if (u.GenreUtilisateur == GU_SuperUtilisateur) {
            base.DefinirUtilisateurIntegre(u.Ident);
            break;
        }
    return n;
}

namespace
{
QString NomGenreProcess(quint8 aGenre)
{
    static const char *const noms[] = {"inconnu",      "contrôleur", "serveur",    "client",
                                       "serveur HTTP", "relais",     "service web"};
    return aGenre < std::size(noms) ? QString::fromUtf8(noms[aGenre]) : QString::number(aGenre);
}
} // namespace

void TServeurDemo::ListerClients()
{
    const TXiClientConnecte *table = FServeur.ClientsConnectes();
    int nombre = 0;
    if (table) {
        for (quint32 numero : table->Numeros()) {
            const TypeClientIP *c = table->Article(numero);
            if (!c)
                continue;
            ++nombre;
            const QString lien =
                c->EstDirecte()
                    ? QStringLiteral("directe")
                    : QStringLiteral("sous-connexion de %1").arg(c->IdentConnexionParent);
            const QString login =
                StatutAccorde(c->Statut)
                    ? QStringLiteral("loguée (utilisateur %1)").arg(c->IdentUtilisateur)
                    : QStringLiteral("non loguée");
            Journaliser(
                QStringLiteral("Client %1 : %2, %3, %4, %5")
                    .arg(c->IdentConnexion)
                    .arg(c->Adresse.AdresseTexte(), NomGenreProcess(c->GenreClient), lien, login));
        }
    }
    Journaliser(QStringLiteral("Clients : %1 connexions").arg(nombre));
}

bool TServeurDemo::Deconnecter(qint32 aIdent)
{
    TCommunicationTcpServeur *tcp = FServeur.CommunicationTcpServeur();
    TypeClientIP client;
    const quint32 cle =
        tcp->ClientsConnectes() ? tcp->ClientsConnectes()->ChercherParIdent(aIdent) : 0;
    if (cle == 0 || !tcp->ClientsConnectes()->Lire(cle, client)) {
        Journaliser(QStringLiteral("Connexion %1 inconnue").arg(aIdent));
        return false;
    }
    Journaliser(QStringLiteral("Déconnexion par l'administrateur de la connexion %1").arg(aIdent));
    // A direct connection closes gracefully, its record going with the socket; a
    // sub-connection has no socket of its own, so its record goes now.
    tcp->DeconnecterClient(cle, MDA_DeconnexionParAdministrateur, 0);
    if (!client.EstDirecte())
        tcp->ClientNumeroDeconnecte(cle, true);
    return true;
}

bool TServeurDemo::ExecuterCommande(const QString &aLigne)
{
    const QString ligne = aLigne.trimmed();
    const QString mot = ligne.section(QLatin1Char(' '), 0, 0);
    const QString reste = ligne.section(QLatin1Char(' '), 1).trimmed();
    if (mot == QLatin1String("diffuser"))
        Diffuser(reste);
    else if (mot == QLatin1String("message"))
        EnvoyerMessage(reste);
    else if (mot == QLatin1String("recharger"))
        RechargerUtilisateurs();
    else if (mot == QLatin1String("clients"))
        ListerClients();
    else if (mot == QLatin1String("deconnecter")) {
        bool ok = false;
        const qint32 ident = reste.toInt(&ok);
        if (!ok)
            return false;
        Deconnecter(ident);
    } else
        return false;
    return true;
}
