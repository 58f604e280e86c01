/*
 * Runs a demonstration main server: it brings a user base in line with a text file, publishes the
 * services that orders need, listens for connections and obeys an operator's text commands. The
 * constructor ties the session's hooks to the journal; Demarrer then stores the options, fills the
 * base, registers the services and opens the ports, in that order, and Arreter stops the session
 * before withdrawing the services. The file watcher and the reload command both pass through
 * RechargerUtilisateurs to Appliquer, which changes only the records that differ. FOptions is
 * shared by all of this: hooks and reloads read it long after Demarrer has set it.
 */
#include "ServeurDemo.h"

#include "Const_ZebServeur.h"
#include "ServiceEchoDemo.h"
#include "commun/EchoDemo.h"
#include "commun/InterlocuteursDemo.h"
#include "commun/OrdresDemo.h"
#include "orders/GestionnaireInterlocuteurs.h"
#include "orders/Interlocuteur.h"
#include "platform/Exception.h"
#include "security/BlackListageClientServeur.h"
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

namespace
{
// Quiet time after the last change of the users file before it is read again.
constexpr int DELAI_RECHARGEMENT_MS = 200;
} // namespace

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
    // The caller's array is written only once all four parts are valid, so a refused text leaves
    // it as it was.
    aVersion = version;
    return true;
}

// Creates the services and sets the hooks without opening any port. The hooks capture this and
// read FOptions when they fire, so the options that Demarrer stores later apply to them without
// setting them again.
TServeurDemo::TServeurDemo(TJournal aJournal)
    : FJournal(std::move(aJournal)),
      FBase(std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"), MBU_Reference)),
      FInterlocuteurs(std::make_shared<TGestionnaireInterlocuteurs>()),
      FServiceEcho(std::make_shared<TServiceEchoDemo>())
{
    RecenserClassesSerialisation();
    RecenserOrdresDemo();
    // The echo service does not receive the connection in this callback; the ident comes from the
    // session, which holds it only while the order is running.
    FServiceEcho->SurEcho = [this](qsizetype aTaille) {
        if (!FOptions.Silencieux)
            Journaliser(TexteZebServeur(TexteServeur::EchoTraite)
                            .arg(aTaille)
                            .arg(FServeur.IdentConnexionEnCours()));
    };
    // This hook is static, hence shared by the whole process: a second TServeurDemo would take it
    // over from the first. The destructor clears it because it captures this.
    TMessageLibreDemo::SurReception = [this](const TMessageLibreDemo &aMessage) {
        Journaliser(
            TexteZebServeur(TexteServeur::MessageRecu).arg(aMessage.Emetteur(), aMessage.Texte()));
    };
    FServeur.RemplirHost = [this](QObject *, qint32, TypeEnvoiHostServeur &aHost) {
        aHost.NomFichier.DefinirTexte(QStringLiteral("zebserveur"));
        aHost.VersionBase.NoVersion = FOptions.Version[0];
        aHost.VersionBase.NoSousVersion = FOptions.Version[1];
        aHost.VersionBase.NoRelease = FOptions.Version[2];
        aHost.VersionBase.NoSousRelease = FOptions.Version[3];
    };
    FServeur.SurDemandeModeExclusif = [this](qint32 aIdent, bool aEntrer) {
        Journaliser((aEntrer ? TexteZebServeur(TexteServeur::DemandeModeExclusif)
                             : TexteZebServeur(TexteServeur::FinModeExclusif))
                        .arg(aIdent));
    };
    FServeur.SurChangementClientsConnectes =
        [this](quint32, TypeGenreChangementClientsConnectes aChangement, quint32 aIdent) {
            // A creation whose ident is still 0 is not logged, as there would be nothing to
            // identify it by. Changes other than creation and suppression pass in silence.
            if (aChangement == GCCC_Creation && aIdent != 0)
                Journaliser(TexteZebServeur(TexteServeur::ConnexionOuverte).arg(aIdent));
            else if (aChangement == GCCC_Suppression)
                Journaliser(TexteZebServeur(TexteServeur::ConnexionFermee).arg(aIdent));
        };
    FServeur.DeconnexionApplicatif = [this](QObject *, qint32 aIdent,
                                            TypeModeDeconnexionApplicatif aCause, double) {
        Journaliser(TexteZebServeur(TexteServeur::DeconnexionRecue)
                        .arg(aIdent)
                        .arg(static_cast<int>(aCause)));
    };
    FServeur.SurDebutRequete = [this] {
        if (!FOptions.Silencieux)
            Journaliser(TexteZebServeur(TexteServeur::DebutRequete));
    };
    FServeur.SurFinRequete = [this] {
        if (!FOptions.Silencieux)
            Journaliser(TexteZebServeur(TexteServeur::FinRequete));
    };
    // Starting a running timer restarts it, so a burst of writes leads to one reload. With changes
    // at 0, 50 and 120 ms, the file is read about 320 ms after the first one, when the editor has
    // probably finished.
    FRechargementDiffere.setSingleShot(true);
    FRechargementDiffere.setInterval(DELAI_RECHARGEMENT_MS);
    connect(&FRechargementDiffere, &QTimer::timeout, this, [this] {
        Journaliser(TexteZebServeur(TexteServeur::FichierModifie));
        RechargerUtilisateurs();
    });
    connect(&FSurveillance, &QFileSystemWatcher::fileChanged, this, [this](const QString &) {
        FRechargementDiffere.start();
        // Editors often replace the file: keep watching the new one.
        if (!FSurveillance.files().contains(FOptions.FichierUtilisateurs))
            FSurveillance.addPath(FOptions.FichierUtilisateurs);
    });
}

TServeurDemo::~TServeurDemo()
{
    // The session is stopped while the members that its hooks use still exist.
    Arreter();
    TMessageLibreDemo::SurReception = nullptr;
}

void TServeurDemo::Journaliser(const QString &aTexte) const
{
    // The journal is optional: without one, messages are dropped.
    if (FJournal)
        FJournal(aTexte);
}

void TServeurDemo::Demarrer(const TOptionsServeurDemo &aOptions)
{
    // Stored first because the hooks, the version announced to clients and later reloads all read
    // this copy.
    FOptions = aOptions;
    FServeur.CanalClair = aOptions.CanalClair;
    // The file is parsed before the base is loaded or any service is registered, so an unreadable
    // or malformed file raises its exception with none of that done.
    const TContenuFichierUtilisateurs contenu =
        LireFichierUtilisateurs(aOptions.FichierUtilisateurs);
    FBase->Charger();
    // The base as loaded may differ from the file, which has the last word: records that the file
    // does not list are deleted here, at each start.
    Appliquer(contenu);
    Journaliser(TexteZebServeur(TexteServeur::BaseChargee)
                    .arg(contenu.Utilisateurs.size())
                    .arg(contenu.Groupes.size())
                    .arg(contenu.Profils.size())
                    .arg(contenu.Affectations.size()));
    // One object is registered under two guids; Arreter has to remove both.
    TSingletonDictionnaireExtensions::AjouterExtension(
        {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs}, FBase);
    // The interlocutors a main server offers; orders for any other ident are not run here.
    AjouterInterlocuteursServeurPrincipal(*FInterlocuteurs, &FServeur);
    TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionnaireInterlocuteurs,
                                                       FInterlocuteurs);
    // Registered before the session starts, so that the first order received can already find the
    // service.
    TSingletonDictionnaireExtensions::AjouterExtension(echodemo::GuidService, FServiceEcho);
    // The first profile of the file is the one this server serves: logins are checked
    // against its assignments.
    if (!contenu.Profils.empty())
        FServeur.SetIdentProfilServeur(contenu.Profils.front().Ident);
    // The demonstration and the load generator open many connections from one address in
    // a short time: the black-listing thresholds are raised so they are not suspended.
    FServeur.BlackListage().SetLimiteBlackListage(false, 1000000);
    FServeur.BlackListage().SetLimiteBlackListage(true, 1000000);
    // Nor refused at accept while many of them have not logged in yet; and a relay started by
    // hand, whose operator types its password once connected, has ten minutes for it.
    FServeur.CommunicationTcpServeur()->MaxAttentesLoginParAdresse = 0;
    FServeur.CommunicationTcpServeur()->MaxAttentesLogin = 0;
    FServeur.CommunicationTcpServeur()->DelaiLogin = 10 * platform::UneMinute;
    // An empty UDP port turns presence off altogether instead of selecting a default port.
    FServeur.DefinirActiverUdp(!aOptions.PortUdp.isEmpty());
    if (!aOptions.PortUdp.isEmpty())
        FServeur.DefinirPortLocalUdp(aOptions.PortUdp);
    // Ports and local address are set before FServeur.Demarrer, which opens the listener with
    // them.
    FServeur.DefinirPortLocalTcp(aOptions.PortTcp);
    if (!aOptions.Adresse.isEmpty())
        FServeur.CommunicationTcp()->DefinirAdresseLocale(aOptions.Adresse);
    FServeur.Demarrer();
    // Failure to listen is detected by asking the session for its state after the start, then
    // turned into an Exception that names the requested port.
    if (!FServeur.TcpActif())
        throw Exception(TexteZebServeur(TexteServeur::EcouteImpossible).arg(aOptions.PortTcp));
    FDemarre = true;
    // Watching begins after the first load and a successful start, so no reload can be triggered
    // by the watcher before then.
    FSurveillance.addPath(aOptions.FichierUtilisateurs);
    Journaliser(TexteZebServeur(TexteServeur::VersionAnnoncee)
                    .arg(aOptions.Version[0])
                    .arg(aOptions.Version[1])
                    .arg(aOptions.Version[2])
                    .arg(aOptions.Version[3]));
    if (aOptions.CanalClair)
        Journaliser(TexteZebServeur(TexteServeur::CanalClair));
    // The port logged is the one the listener reports, not the one from the options.
    Journaliser(TexteZebServeur(TexteServeur::EcouteTcp).arg(PortTcp()));
    if (FServeur.UdpActif())
        Journaliser(TexteZebServeur(TexteServeur::PresenceUdp).arg(aOptions.PortUdp));
}

void TServeurDemo::Arreter()
{
    // A second call returns here, so the destructor can follow an explicit stop without stopping
    // the session or logging it twice.
    if (!FDemarre)
        return;
    FDemarre = false;
    // The session stops before its services leave the dictionary, so whatever still runs during
    // the stop can find them. The four guids removed below are those Demarrer registered.
    FServeur.Arreter(MDA_ArretFonctionServeur);
    for (const QUuid &g : {guids::IGestionNetBaseUtilisateurs, guids::IGestionBaseUtilisateurs,
                           guids::IGestionnaireInterlocuteurs, echodemo::GuidService})
        TSingletonDictionnaireExtensions::SupprimerExtension(g);
    Journaliser(TexteZebServeur(TexteServeur::ServeurArrete));
}

quint16 TServeurDemo::PortTcp() const
{
    return FServeur.CommunicationTcpServeur()->PortEcoute();
}

void TServeurDemo::EnvoyerATousLogues(const TOrdreReseauPtr &aOrdre)
{
    // The order is attached to the broadcast interlocutor before it is sent. It is addressed to
    // the group of logged-in connections, so the ident beside GE_TousLogues stays 0.
    aOrdre->SetInterlocuteur(FInterlocuteurs->Interlocuteur(IdentInterlocuteurDiffusion));
    // Nobody waits for an outcome: the send is asynchronous and this result is dropped on return.
    IResultatPtr resultat;
    FServeur.EnvoyerOrdreReseauAsynchrone(1, {0, GE_TousLogues}, resultat, 0, aOrdre);
}

void TServeurDemo::Diffuser(const QString &aTexte)
{
    // The number goes up before the order is built, and the same value goes into the order and
    // into the journal, so a line printed by a client can be matched with the one here.
    ++FNumeroDiffusion;
    EnvoyerATousLogues(std::make_shared<TCommandeDiffuseeDemo>(FNumeroDiffusion, aTexte));
    Journaliser(TexteZebServeur(TexteServeur::CommandeDiffusee).arg(FNumeroDiffusion).arg(aTexte));
}

void TServeurDemo::EnvoyerMessage(const QString &aTexte)
{
    // A free message carries no number, only a sender name and its text; the name is fixed, and
    // clients print it beside the text.
    EnvoyerATousLogues(std::make_shared<TMessageLibreDemo>(QStringLiteral("zebserveur"), aTexte));
    Journaliser(TexteZebServeur(TexteServeur::MessageEnvoye).arg(aTexte));
}

// Reached both from the timer, after a change of the file, and from the "recharger" command.
void TServeurDemo::RechargerUtilisateurs()
{
    try {
        // The whole file is read before Appliquer is called, so a malformed line leaves the base
        // as it was; the error is logged and the server keeps running with the earlier users.
        const int n = Appliquer(LireFichierUtilisateurs(FOptions.FichierUtilisateurs));
        Journaliser(TexteZebServeur(TexteServeur::BaseRechargee).arg(n));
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
    // Counts creations, modifications and deletions together. With idents 1, 2 and 3 stored, and a
    // changed 2 and a new 4 wanted, it modifies 2, creates 4, deletes 1 and 3, and returns 4.
    int changements = 0;
    for (const T &voulu : aVoulus) {
        T actuel;
        // A record equal to the stored one is skipped, so that an unchanged file sends nothing to
        // the clients.
        const bool existe = aTable.LireParIdent(voulu.Ident, actuel);
        if (existe && actuel == voulu)
            continue;
        aModifier(existe ? GM_Modification : GM_Creation, voulu.Ident, voulu);
        ++changements;
    }
    // The idents to delete are collected first and removed in a second loop, so the table does not
    // change while it is being walked.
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

// Brings the base to the content of the file in a fixed order: assignments that are gone, then
// users, groups and profiles, then the remaining assignments. Returns the number of records
// changed.
int TServeurDemo::Appliquer(const TContenuFichierUtilisateurs &aContenu)
{
    TGestionBaseUtilisateurs &g = *FBase;
    TBaseXiUtilisateurs &base = g.Base();
    int n = 0;
    // Assignments go first on deletion and last on creation: they refer to the others.
    std::vector<TypeAffectationUtilisateur> affectations;
    // Converts the file's idents into record numbers, which is how the base links records. It must
    // run after the users, groups and profiles are in place, because a record created in this pass
    // has no number before that.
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
        // Holds the stored version of each assignment the file still lists. Since these equal what
        // the table contains, Synchroniser finds nothing to create or modify and this pass only
        // deletes.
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
    // The comparison is made on the readable text, because two scramblings of the same password
    // differ in their bytes. Without this step each reload would count every user as modified and
    // push it to the clients.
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
    // The tables that assignments refer to are now up to date, so the numbers can be resolved and
    // the assignments created or modified.
    numeroAffectations();
    n += Synchroniser(affectations, base.AffectationsUtilisateurs(), modifierAffectation);
    // Only the first super user in file order is designated, so the order of lines matters when
    // there are several. This step is not part of the returned count.
    for (const TypeUtilisateur &u : aContenu.Utilisateurs)
        if (u.GenreUtilisateur == GU_SuperUtilisateur) {
            base.DefinirUtilisateurIntegre(u.Ident);
            break;
        }
    return n;
}

namespace
{
// The kind is used as an index, so the order of the table must follow the numeric values of the
// process kinds. Values 0 to 6 have a name; a 7 would be shown as the digit itself.
QString NomGenreProcess(quint8 aGenre)
{
    static const TexteServeur noms[] = {
        TexteServeur::GenreInconnuProcess, TexteServeur::GenreControleur,
        TexteServeur::GenreServeur,        TexteServeur::GenreClient,
        TexteServeur::GenreServeurHttp,    TexteServeur::GenreRelais,
        TexteServeur::GenreServiceWeb};
    return aGenre < std::size(noms) ? TexteZebServeur(noms[aGenre]) : QString::number(aGenre);
}
} // namespace

void TServeurDemo::ListerClients()
{
    const TXiClientConnecte *table = FServeur.ClientsConnectes();
    int nombre = 0;
    // The session may have no table of clients; the list is then empty and the final line reports
    // 0.
    if (table) {
        for (quint32 numero : table->Numeros()) {
            // A number whose record can no longer be read is skipped and not counted.
            const TypeClientIP *c = table->Article(numero);
            if (!c)
                continue;
            ++nombre;
            const QString lien =
                c->EstDirecte()
                    ? TexteZebServeur(TexteServeur::LienDirect)
                    : TexteZebServeur(TexteServeur::LienSousConnexion).arg(c->IdentConnexionParent);
            // The user ident is shown only when the login was granted; otherwise the connection is
            // listed as not logged in.
            const QString login =
                StatutAccorde(c->Statut)
                    ? TexteZebServeur(TexteServeur::Loguee).arg(c->IdentUtilisateur)
                    : TexteZebServeur(TexteServeur::NonLoguee);
            // The four texts go through a single call to arg, which replaces them in one pass, so
            // a percent sign followed by a digit in one of them is not taken for a place marker.
            Journaliser(
                TexteZebServeur(TexteServeur::LigneClient)
                    .arg(c->IdentConnexion)
                    .arg(c->Adresse.AdresseTexte(), NomGenreProcess(c->GenreClient), lien, login));
        }
    }
    Journaliser(TexteZebServeur(TexteServeur::NombreClients).arg(nombre));
}

bool TServeurDemo::Deconnecter(qint32 aIdent)
{
    TCommunicationTcpServeur *tcp = FServeur.CommunicationTcpServeur();
    TypeClientIP client;
    // Key 0 stands for "not found", and also covers the absence of a table: the test below then
    // stops at its first half and never uses the null pointer.
    const quint32 cle =
        tcp->ClientsConnectes() ? tcp->ClientsConnectes()->ChercherParIdent(aIdent) : 0;
    // Lire copies the record, which is needed after the disconnection to tell a direct connection
    // from a sub-connection, when the table may no longer hold it.
    if (cle == 0 || !tcp->ClientsConnectes()->Lire(cle, client)) {
        Journaliser(TexteZebServeur(TexteServeur::ConnexionInconnue).arg(aIdent));
        return false;
    }
    Journaliser(TexteZebServeur(TexteServeur::DeconnexionAdministrateur).arg(aIdent));
    // A direct connection closes gracefully, its record going with the socket; a
    // sub-connection has no socket of its own, so its record goes now.
    tcp->DeconnecterClient(cle, MDA_DeconnexionParAdministrateur, 0);
    if (!client.EstDirecte())
        tcp->ClientNumeroDeconnecte(cle, true);
    return true;
}

// Returns whether the line was understood, not whether it had an effect. An unknown word, an empty
// line or an ident that is not a number gives false.
bool TServeurDemo::ExecuterCommande(const QString &aLigne)
{
    const QString ligne = aLigne.trimmed();
    const QString mot = ligne.section(QLatin1Char(' '), 0, 0);
    // Everything after the first space is one argument: "diffuser bonjour à tous" sends "bonjour à
    // tous", with inner spaces kept as typed.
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
        // The result is ignored on purpose: an ident that matches no connection has already been
        // logged, and the command itself was well formed.
        Deconnecter(ident);
    } else
        return false;
    return true;
}
