// Writes the seed corpora of the file-reading fuzz targets: files made by the program's own
// writers (the settings document, "Client.cfg", the registry store, the users-base block),
// and a few damaged ones derived from them. Usage: graines_fuzz <corpus folder>; each target's
// seeds go to <corpus folder>/fuzz_<target>/. Everything else it writes stays in its
// temporary folder.
#include "EnvironnementFuzz.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "platform/RegistreStockage.h"
#include "security/BlackListageClientServeur.h"
#include "security/LimitationDemandeDePresence.h"
#include "security/ParametreSecuriteClientServeur.h"
#include "security/TexteParametresSecurite.h"
#include "settings/ConfigurationClient.h"
#include "settings/Const_Parametres.h"
#include "settings/DossierParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "settings/OvRegistre.h"
#include "settings/Registre.h"
#include "settings/XiServeursIP.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <cstdio>

namespace
{

// Set by main before the first seed is written; Graine builds each path from it.
QString CorpusCible;

// aCible is the folder name as it stands, "fuzz_" included. mkpath creates the missing parents and
// accepts a folder that already exists.
void Graine(const char *aCible, const char *aNom, const QByteArray &aOctets)
{
    const QString dossier = QDir(CorpusCible).filePath(QLatin1String(aCible));
    QDir().mkpath(dossier);
    fuzz::EcrireFichier(QDir(dossier).filePath(QLatin1String(aNom)), aOctets);
}

// ---- The settings document ----

struct TServeurGraine : IParametresServeurStockables {
    // These initial values are the ones the seed "defaut" records, since GrainesParametres passes
    // an untouched object for it.
    bool Morts = false;
    bool Udp = true;
    QString PortUdp = QStringLiteral("55300");
    QString PortTcp = QStringLiteral("49600");
    QList<TypeParametresClientAContacter> Clients;

    bool DeconnecterClientsMorts() const override { return Morts; }
    void DefinirDeconnecterClientsMorts(bool a) override { Morts = a; }
    bool ActiverUDP() const override { return Udp; }
    void DefinirActiverUDP(bool a) override { Udp = a; }
    QString PortLocalUDP() const override { return PortUdp; }
    void DefinirPortLocalUDP(const QString &a) override { PortUdp = a; }
    QString PortLocalTCP() const override { return PortTcp; }
    void DefinirPortLocalTCP(const QString &a) override { PortTcp = a; }
    QList<TypeParametresClientAContacter> ClientsAContacter() const override { return Clients; }
    void AjouterClientAContacter(const TypeParametresClientAContacter &a) override
    {
        Clients.append(a);
    }
};

// Produces a document by running the real writers on a scratch file, then returns the bytes of
// that file. The server settings go in first, then the security text, then the machine mode if it
// is asked.
QByteArray DocumentParametres(const TServeurGraine &aServeur, const QString &aTexteSecurite,
                              bool aModeMachine)
{
    const QString fichier = QDir(fuzz::Dossier("parametres")).filePath(QStringLiteral("g.xcfg"));
    // Each call uses the same path, so the document of the previous call must go first or its
    // content could pass into this one.
    QFile::remove(fichier);
    auto document = std::make_shared<TPersistanceParametresApplicatif>(fichier);
    // aServeur is const; the writer gets a copy that it may modify.
    TServeurGraine serveur = aServeur;
    TStockageParametresConnexionServeur(document).Enregistrer(serveur);
    TClassBlackListageClientServeur blackListage;
    TClassLimitationDemandeDePresence limitation;
    TParametreSecuriteClientServeur securite(document);
    // securite receives the addresses of two local objects, which must stay alive as long as they
    // are connected. They are disconnected below before the function ends.
    securite.Brancher(&blackListage, &limitation);
    securite.AppliquerParametres(aTexteSecurite);
    if (aModeMachine)
        securite.SetModeMachine(true);
    securite.Brancher(nullptr, nullptr);
    // Read while document and securite still exist, so the result holds what the calls above have
    // already put on disk and nothing that a destructor would write.
    return fuzz::LireFichier(fichier);
}

void GrainesParametres()
{
    const char *cible = "fuzz_parametres_applicatif";
    Graine(cible, "defaut",
           DocumentParametres(TServeurGraine(), TexteParametresSecuriteParDefaut(), false));

    // Each field differs from its initial value, and the two clients bring a dotted address, a
    // host name and an accented label.
    TServeurGraine serveur;
    serveur.Morts = true;
    serveur.Udp = false;
    serveur.PortUdp = QStringLiteral("55301");
    serveur.PortTcp = QStringLiteral("49601");
    serveur.Clients = {
        {QStringLiteral("10.0.0.5"), QStringLiteral("49600"), QStringLiteral("Salle des profs")},
        {QStringLiteral("serveur.lycee.fr"), QStringLiteral("49700"), QStringLiteral("Lycée")}};
    const QString texte =
        EntreeVersion() + EntreeNiveauSecurite(4) +
        EntreeBooleen(QLatin1String(texte_parametres_securite::GererParInterdiction), false) +
        EntreeBooleen(QLatin1String(texte_parametres_securite::FiltrageDesApplications), true) +
        EntreeIP(QStringLiteral("192.168.1.1"), QStringLiteral("192.168.1.254"),
                 ParametreSecuriteClientServeur_AdressePrivilegiee,
                 ParametreSecuriteClientServeur_Erreur) +
        EntreeIP(QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.1"),
                 ParametreSecuriteClientServeur_AdresseInderdite,
                 ParametreSecuriteClientServeur_Erreur) +
        EntreeIP(QString(), QString(), ParametreSecuriteClientServeur_AdresseClient,
                 ParametreSecuriteClientServeur_AdresseRelais);
    // Kept in a variable because the next seed is derived from it. That replacement looks for the
    // exact text "NiveauSecurite:4", so the level given to EntreeNiveauSecurite above and the
    // searched text must change together; without a match the bytes stay as they are.
    const QByteArray complet = DocumentParametres(serveur, texte, true);
    Graine(cible, "complet", complet);
    // A level that is not a number: the relay falls back to the default text.
    Graine(cible, "niveau_illisible",
           QByteArray(complet).replace("NiveauSecurite:4", "NiveauSecurite:quatre"));
    // Well-formed XML with nothing but an empty root element, so a reader gets past the parser and
    // finds no setting.
    Graine(cible, "autre_racine", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG/>\n");
}

// ---- Client.cfg ----

struct TClientGraine : IClientRelaisConfigurable {
    QString PortUdp = QStringLiteral("55200");
    quint8 Mode = 0;
    QString Local = QStringLiteral("0");
    QString PortUdpServeur() const override { return PortUdp; }
    void DefinirPortUdpServeur(const QString &a) override { PortUdp = a; }
    quint8 ModeConnexion() const override { return Mode; }
    void DefinirModeConnexion(quint8 a) override { Mode = a; }
    QString PortLocal() const override { return Local; }
    void DefinirPortLocal(const QString &a) override { Local = a; }
    // Puts back all three fields, the connection mode as well as the two ports.
    void InitialiserPorts() override { *this = TClientGraine(); }
};

// The layout older than format 15, which the program reads but no longer writes: ANSI short
// strings and 156-byte entries, built from the same servers with the store's own records.
QByteArray AncienneDisposition(const TClientGraine &aClient, const QList<TypeServeursIP> &aServeurs)
{
    QByteArray octets;
    TEcrivainOctets e(octets);
    e.Ecrire16(parametres::SignatureConfigurationClient);
    const quint16 version[4] = {14, 0, 2, 3};
    // Fills the header by 16-bit words: the first four carry the version, the others are zero. The
    // bound comes from the header's size in bytes, hence the division by 2.
    for (int mot = 0; mot < parametres::TailleEnteteConfigurationClient / 2; ++mot)
        e.Ecrire16(mot < 4 ? version[mot] : 0);
    // The same value that GrainesConfigurationClient gives to DefinirOctetReserveClient, so the
    // old and the current seeds describe the same state.
    e.Ecrire8(0x5A);
    TypeChaineCourte255Ansi::DepuisTexte(aClient.PortUdp).Ecrire(e);
    e.Ecrire16(aClient.Mode);
    TypeChaineCourte255Ansi::DepuisTexte(aClient.Local).Ecrire(e);
    // The count comes before the entries: 3 for the servers of GrainesConfigurationClient.
    e.Ecrire32(static_cast<quint32>(aServeurs.size()));
    for (const TypeServeursIP &s : aServeurs) {
        // One entry takes 1 + 3 + 4 + 61 + 33 + 51 + 3 = 156 bytes, each short string being its
        // length byte followed by its full capacity. The first zeros bring the number to offset 4,
        // and the last ones round 153 up to a multiple of 4. Changing a capacity or a run of zeros
        // shifts every following entry.
        e.Ecrire8(s.HorsEtablissement ? 1 : 0);
        e.EcrireZeros(3);
        e.Ecrire32(s.NumeroEtablissement);
        TypeChaineCourteAnsi<60>::DepuisTexte(s.NomMachine.Texte()).Ecrire(e);
        TypeChaineCourteAnsi<32>::DepuisTexte(s.NomPort.Texte()).Ecrire(e);
        TypeChaineCourteAnsi<50>::DepuisTexte(s.Designation.Texte()).Ecrire(e);
        e.EcrireZeros(3);
    }
    return octets;
}

void GrainesConfigurationClient()
{
    const char *cible = "fuzz_configuration_client";
    // Three cases: a server of the establishment, one outside it with accented text, and one whose
    // strings are all empty.
    const QList<TypeServeursIP> serveurs = {
        TypeServeursIP::Creer(false, 0, QStringLiteral("10.0.0.2"), QStringLiteral("49300"),
                              QStringLiteral("Serveur du collège")),
        TypeServeursIP::Creer(true, 1, QStringLiteral("edt.college.fr"), QStringLiteral("49300"),
                              QStringLiteral("Établissement 1")),
        TypeServeursIP::Creer(true, 2, QString(), QString(), QString()),
    };
    TClientGraine client;
    client.PortUdp = QStringLiteral("55201");
    client.Mode = 1;
    client.Local = QStringLiteral("49350");
    // EnregistrerConfigurationClient receives only the client. The servers and the reserve byte
    // are set through the program's shared state, so these calls must come before it.
    RecreerServeursIP();
    for (const TypeServeursIP &s : serveurs)
        ServeursIP().Ajouter(s);
    parametres::DefinirOctetReserveClient(0x5A);
    // Without this stop, a failed save would leave the read below with an absent or outdated file,
    // and a useless seed would go into the corpus.
    if (!EnregistrerConfigurationClient(client))
        std::abort();
    // Two damaged seeds are derived from these bytes. The truncated one keeps the first 1097 + 300
    // + 150 = 1547 bytes; these sizes follow the current layout and must be revised if it changes.
    const QByteArray courant = fuzz::LireFichier(parametres::FichierConfigurationClient());
    Graine(cible, "courant", courant);
    Graine(cible, "ancien", AncienneDisposition(client, serveurs));
    // Cut in the middle of the second server.
    Graine(cible, "tronque", courant.left(1097 + 300 + 150));
    // Two bytes replace two bytes, so everything after the signature keeps its offset and only the
    // signature is wrong.
    Graine(cible, "autre_signature", QByteArray(courant).replace(0, 2, "PK"));
}

// ---- The registry store ----

void GrainesRegistre()
{
    const char *cible = "fuzz_registre";
    const QString fichier = platform::FichierRegistre(platform::PorteeRegistre::Utilisateur);
    // A store left by an earlier run would mix its values with those written here.
    QFile::remove(fichier);
    // The application registry at start, and the values the client settings import.
    registre::InitialiserRegistre(TypeVersion{{20, 0, 1, 11}, QStringLiteral("ZEB")}, 10);
    // The reference is used only until LibererRegistre below and must not be used after that call.
    registre::TRegistre &r = *registre::Registre();
    // The two parts are joined as they are, so any separator has to come from one of them.
    const QString client = r.Racine() + parametres::SousCleClient;
    r.EcrireUserClef(client, parametres::ValeurPortUdpEnvoi, QStringLiteral("55201"));
    r.EcrireUserClef(client, QStringLiteral("Serveur 1 AdresseIP"), QStringLiteral("10.0.0.2"));
    r.EcrireUserClef(client, QStringLiteral("Serveur 1 PortTCP"), QStringLiteral("49300"));
    r.EcrireUserClef(client, QStringLiteral("Serveur 1 Desc"), QStringLiteral("Collège"));
    r.EcrireUserClef(client, QStringLiteral("Serveur Etab1 AdresseIP"),
                     QStringLiteral("edt.college.fr"));
    // The application registry is released before the general class starts writing, so the two
    // writers do not overlap.
    registre::LibererRegistre();
    // Values of the other kinds, as the general registry class writes them.
    ovregistre::TRegistre general;
    // The two writes below pass only a value name; the key they go to is the one set here.
    general.SetPath(QStringLiteral("System\\CurrentControlSet\\Control"));
    general.EcrireUserClefInt(QStringLiteral("NiveauTrace"), 3);
    general.EcrireUserClefMultiStr(QStringLiteral("ServiceGroupOrder"),
                                   {QStringLiteral("Base"), QStringLiteral("ZebRelais")});
    // The seed with unexpected types is made by replacing text in these bytes. The searched text
    // must match the writer's exact spelling, spacing included, and the port value written above;
    // otherwise the replacement does nothing and that seed equals "complet".
    const QByteArray complet = fuzz::LireFichier(fichier);
    Graine(cible, "complet", complet);
    // A valid JSON object without any key, which differs from a file of zero bytes.
    Graine(cible, "vide", "{}");
    // A number where a string is expected, and a value the store cannot hold.
    Graine(cible, "types_inattendus",
           QByteArray(complet).replace("\"REG_SZ\": \"55201\"", "\"REG_DWORD\": 55201"));
    Graine(cible, "entier_negatif", "{\"Cle\": {\"Valeur\": {\"REG_DWORD\": -1}}}");
}

// ---- The users-base block ----

TypeUtilisateur Utilisateur(quint32 aIdent, const char *aNom, const char *aLogin,
                            TypeGenreUtilisateur aGenre)
{
    TypeUtilisateur u;
    u.Ident = aIdent;
    u.GenreUtilisateur = aGenre;
    u.NomUtilisateur = QString::fromUtf8(aNom);
    // The login and the password are converted with aIdent, so u.Ident must hold that same value
    // for the record to be consistent.
    u.LoginUtilisateur = LoginDepuisTexte(QString::fromUtf8(aLogin), aIdent);
    u.MotDePasse = MotDePasseDepuisTexte(QStringLiteral("secret"), aIdent);
    // aLogin is read here as Latin-1 but as UTF-8 for the login above. The two agree only for
    // ASCII, so logins stay unaccented even where the name is not ("Invité", "invite").
    u.Email = QStringLiteral("%1@college.fr").arg(QLatin1String(aLogin));
    return u;
}

// Fills a reference base in memory, with links between its tables, then writes it in the form its
// target reads: one byte for the kind of base, followed by the encoded block.
void GrainesBaseUtilisateurs()
{
    const char *cible = "fuzz_base_utilisateurs";
    TGestionBaseUtilisateurs gestion(QStringLiteral("ZEB"), MBU_Reference);
    // A reference into gestion, so the articles added through it belong to gestion and disappear
    // with it.
    TBaseXiUtilisateurs &base = gestion.Base();
    base.Utilisateurs().Ajouter(Utilisateur(1, "Administrateur", "admin", GU_SuperUtilisateur));
    base.Utilisateurs().Ajouter(Utilisateur(2, "Martin", "martin", GU_Standard));
    base.Utilisateurs().Ajouter(Utilisateur(3, "Invité", "invite", GU_Invite));
    TypeGroupeUtilisateurs admins;
    admins.Ident = 10;
    admins.Nom = QStringLiteral("Administrateurs");
    base.GroupesUtilisateurs().Ajouter(admins);
    TypeGroupeUtilisateurs profs;
    profs.Ident = 11;
    profs.Nom = QStringLiteral("Profs");
    profs.Autorisations = GA_ModifRestreinte;
    profs.Droits = QByteArray("\x01\x02", 2);
    profs.DeconnexionAuto = true;
    profs.DelaiDeconnexion = 30;
    base.GroupesUtilisateurs().Ajouter(profs);
    TypeProfilServeur college;
    college.Ident = 100;
    college.Nom = QStringLiteral("Collège");
    college.PortTcpEcoute = QStringLiteral("49300");
    college.Charge = true;
    college.HeureActivation = 45000.5;
    base.ProfilsServeurs().Ajouter(college);
    TypeProfilServeur lycee;
    lycee.Ident = 101;
    lycee.Nom = QStringLiteral("Lycée");
    base.ProfilsServeurs().Ajouter(lycee);
    TypeAffectationUtilisateur a;
    a.Ident = 1000;
    // An assignment refers to other articles by number, while the code here knows their idents.
    // NumeroParIdent translates 100, 11 and 2, so the profile, the group and the user must be in
    // the base before this point.
    a.NumeroProfilServeur = base.NumeroParIdent(TypeTableBaseUtilisateurs::ProfilsServeurs, 100);
    a.NumeroGroupeUtilisateurs =
        base.NumeroParIdent(TypeTableBaseUtilisateurs::GroupesUtilisateurs, 11);
    a.NumeroUtilisateur = base.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, 2);
    base.AffectationsUtilisateurs().Ajouter(a);
    // A hole in the numbering, as a deleted article leaves.
    base.Utilisateurs().Supprimer(base.NumeroParIdent(TypeTableBaseUtilisateurs::Utilisateurs, 3));
    // After this addition the users left are those of idents 1, 2 and 4.
    base.Utilisateurs().Ajouter(Utilisateur(4, "Durand", "durand", GU_ENT));
    // 1 and 10 are the idents given above to "Administrateur" and "Administrateurs", both still
    // present in the base.
    base.DefinirUtilisateurIntegre(1);
    base.DefinirGroupeIntegre(10);

    // The kind of base asked, then the block the main server answers.
    for (const quint8 genre : {quint8(0), quint8(1)})
        Graine(cible, genre == 0 ? "base_complete" : "base_sans_profils",
               QByteArray(1, char(genre)) + EncoderBlocBaseUtilisateurs(base.Contenu(genre)));
    // The same kind byte as "base_complete", followed by the block of a default-constructed
    // content.
    Graine(cible, "base_vide",
           QByteArray(1, '\0') + EncoderBlocBaseUtilisateurs(TContenuBaseUtilisateurs()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Must come before the seed functions, which write their working files in the environment
    // prepared here. The call receives the addresses of argc and argv, and argv[1] is read only
    // afterwards, so the folder argument must still be in that place.
    fuzz::PreparerEnvironnement(&argc, &argv, true);
    CorpusCible = QString::fromLocal8Bit(argv[1]);
    GrainesParametres();
    GrainesConfigurationClient();
    GrainesRegistre();
    GrainesBaseUtilisateurs();
    return 0;
}
