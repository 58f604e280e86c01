/*
 * Runs a real client session against a server in the same process and records what each side says.
 * TServeurPrincipalEssai keeps one conversation per connection ident: identification stores the
 * user, the mask and a random value, authentication checks the proof against them and then
 * switches the channel to the key it has just sent. Login requests and serialised orders are
 * recorded and answered from public fields that a test sets beforehand. OvClientFixture registers
 * the services in the global extension dictionary, starts the server so that its port is known,
 * then points the client at it. Answers arrive through callbacks, so tests wait on a condition
 * before they check anything. TPartenaireEssai is separate from the fixture and is created by the
 * tests that need a relay.
 */
#pragma once
// Fixtures of the client session tests: a scripted main server on loopback (port 0) that
// answers the login conversation and serialised orders, a partner server session whose TCP
// transport keeps what it sends, and spies of the services the client session talks to.
#include "../common/TestHelpers.h"
#include "orders/BlocBaseUtilisateurs.h"
#include "orders/OrdreReseau.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "orders/TraitementOrdres.h"
#include "session/I_GestionUtilisateurConnecte.h"
#include "session/OvClient.h"
#include "session/Type_LoginClient.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "transport/ChiffreurClientServeur.h"
#include "transport/CleSession.h"
#include "transport/CodecTrame.h"
#include "transport/CommunicationTcpClient.h"
#include "transport/CommunicationTcpServeur.h"
#include "transport/Const_Transport.h"
#include "users/ChiffrementLogin.h"
#include "users/GestionBaseUtilisateurs.h"

#include <QHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A request whose parameter 1 "Texte" travels in both forms; a reply read for an asynchronous
// send notes its text.
class TRequeteEssaiClient : public TRequeteReseau
{
    ZEB_CLASSE_SERIALISABLE()

public:
    QString Texte() const;
    void SetTexte(const QString &aTexte);
    // Texte is parameter 1, so it comes back with the reply. A parameter added with a higher index
    // stays out of the reply unless this bound is raised.
    bool EstParametreReponse(qint32 aIndex) const override { return aIndex <= 1; }
    IResultatPtr Traiter() override;
    // The list belongs to the class, so texts gather in the order the replies are processed,
    // whichever object each one was read into.
    void TraiterReponse() override { ReponsesAsynchrones << Texte(); }

    // Static data outlives a test. OvClientFixture::SetUp resets both members, and a test outside
    // that fixture has to do so itself.
    static inline QStringList ReponsesAsynchrones;
    static inline int Executions = 0;
};
// The fixture calls this before each of its tests, so it must bear being called many times in one
// process.
void RecenserClassesEssaiClient();

// Keeps every black-listing result.
class TSignalementEspion : public IBlackListageConnexions
{
public:
    struct Resultat {
        QString Nom, Ip, Machine;
        bool Echec;
    };
    void EnregistrerResultatEvenement(const QString &aNom, const QString &aIp,
                                      const QString &aMachine, bool aEchec,
                                      const QString &) override
    {
        // The last argument of the event is not kept.
        Resultats.push_back({aNom, aIp, aMachine, aEchec});
    }
    // Both authorisations say yes to everything, so the spy never causes a refusal; the date
    // argument is left as the caller set it.
    bool AutoriserEvenement(const QString &, const QString &, TDateTime &) override { return true; }
    bool EstUneIPAutorisee(const QString &, quint8) override { return true; }

    std::vector<Resultat> Resultats;
};

// A TCP server transport that keeps every message it sends (decoded) with its destination.
class TTcpServeurEspion : public TCommunicationTcpServeur
{
public:
    // In sending order, for all destinations together.
    std::vector<TypeMessageRecu> Envois;

    // Returns copies in sending order, so the result does not change when further messages are
    // sent.
    std::vector<TypeMessageRecu> EnvoisDe(quint32 aOrdreID) const
    {
        std::vector<TypeMessageRecu> r;
        for (const TypeMessageRecu &m : Envois)
            if (m.OrdreID == aOrdreID)
                r.push_back(m);
        return r;
    }

protected:
    void EnvoyerDonnees(const TypeInfosEchange &aInfosEchange, const QByteArray &aTrame) override
    {
        // The frame is already encoded at this point, so it is decoded again to get the order and
        // its content. That is done with a fresh format rather than the state of the connection: a
        // frame that does not give a message this way is still sent, but is not kept.
        TBufferDynamique tampon(aTrame.size());
        tampon.Put(aTrame.constData(), aTrame.size());
        TypeFormatFluxDonnees clair;
        TypeMessageRecu message;
        QString anomalie;
        if (TCodecTrame::Instance().DecoderTrame(tampon, clair, message, anomalie) ==
            TypeResultatDecodage::Message) {
            // The destination is taken from the call, so that a test can read to whom the message
            // was addressed.
            message.InfosEchange = aInfosEchange;
            Envois.push_back(message);
        }
        // The base call comes last, so a message is recorded whatever the transport then does with
        // it, including for table records that have no socket behind them.
        TCommunicationTcpServeur::EnvoyerDonnees(aInfosEchange, aTrame);
    }
};

// The server half of the relay as the client session sees it: a TCP server transport with
// its connected-clients table.
class TPartenaireEssai : public TOvClientServeur
{
public:
    TPartenaireEssai()
    {
        SetGenreComposant(0);
        auto tcp = std::make_unique<TTcpServeurEspion>();
        // The pointer has to be taken before the move, which leaves tcp empty. Ownership goes to
        // the component, so FEspion is valid only as long as this transport stays in place.
        FEspion = tcp.get();
        SetCommunicationTcp(std::move(tcp));
        // One spy serves both black-listing roles, so its results come from either of them.
        FEspion->DefinirBlackListage(Signalement);
        FEspion->DefinirBlackListageConnexions(Signalement);
        // Port 0 lets the system pick a free port, which avoids clashes between test runs.
        FEspion->DefinirPortLocal(QStringLiteral("0"));
    }
    TTcpServeurEspion &Tcp() { return *FEspion; }

    // A record of the partner's table (the transport must be active).
    void AjouterClient(qint32 aIdent, qint32 aParent, qint32 aIdentServeur,
                       const QString &aHost = QStringLiteral("poste-eleve"))
    {
        TypeClientIP c;
        c.IdentConnexion = aIdent;
        c.IdentConnexionParent = aParent;
        c.IdentConnexionServeur = aIdentServeur;
        // Gives each ident an address of its own: ident 5 gets 0x0A000005. The port is the same
        // for all.
        c.Adresse = TypeSockAddrIn::Depuis(0x0A000000u + quint32(aIdent), 50000);
        c.Host = aHost;
        c.GenreClient = GP_Client;
        FEspion->ClientsConnectes()->Ajouter(c);
    }
    TypeClientIP Client(qint32 aIdent) const
    {
        quint32 cle;
        TypeClientIP c;
        // EXPECT is used because ASSERT cannot return from a function that has a result. An
        // unknown ident therefore fails the test, but the caller still receives a record.
        EXPECT_TRUE(FEspion->ChercherClient(aIdent, cle, c));
        return c;
    }
    // Replaces the whole record, so start from the copy given by Client() and change the fields
    // needed. IdentConnexion must stay as it was, because it is what finds the record. The ASSERT
    // leaves only this helper, not the test.
    void ModifierClient(const TypeClientIP &aClient)
    {
        quint32 cle;
        TypeClientIP ancien;
        ASSERT_TRUE(FEspion->ChercherClient(aClient.IdentConnexion, cle, ancien));
        FEspion->ModifierClient(cle, aClient, false);
    }

    QString GetPortUdpServeur() const override { return {}; }
    void SetPortUdpServeur(const QString &) override {}
    QString GetPortTcpServeur() const override { return FEspion->PortLocal(); }
    void SetPortTcpServeur(const QString &aPort) override { FEspion->DefinirPortLocal(aPort); }
    // Orders and replies received over either transport are dropped: the partner is there for what
    // it sends and for its table.
    void ReceptionOrdreReseauTcp(QObject *, const TypeSockAddrIn &, const TypeInfosEchange &,
                                 const QString &, qint32, qint32, const quint8 *, quint32) override
    {
    }
    void ReceptionReponseOrdreReseauTcp(const TypeInfosEchange &, const QString &, const quint8 *,
                                        quint32) override
    {
    }
    void ReceptionOrdreReseauUdp(QObject *, const TypeSockAddrIn &, const TypeInfosEchange &,
                                 const QString &, qint32, qint32, const quint8 *, quint32) override
    {
    }
    void ReceptionReponseOrdreReseauUdp(const TypeInfosEchange &, const QString &, const quint8 *,
                                        quint32) override
    {
    }
    // These three send nothing, so calls to them leave no trace in Envois.
    void EnvoyerMessage(qint32, TypeGenreMessage, const QString &, quint32) override {}
    void EnvoyerMessageLibre(qint32, const QString &) override {}
    void EnvoyerMessageUtilisateur(const TypeOctetsLoginCrypte &, const QString &) override {}

    // Public so that a test can read the results. It is initialised before the constructor body,
    // which hands it to the transport.
    std::shared_ptr<TSignalementEspion> Signalement = std::make_shared<TSignalementEspion>();

private:
    // Not owned; the component holds the transport.
    TTcpServeurEspion *FEspion = nullptr;
};

// Keeps what the client session tells the connected-user service.
class TUtilisateurConnecteEspion : public IGestionUtilisateurConnecte
{
public:
    quint8 GenreUtilisateur() const override { return FGenre; }
    TypeLoginCrypte Login() const override { return {}; }
    quint32 IdentUtilisateur() const override { return FIdent; }
    quint32 NumeroArticleUtilisateur() const override { return 0; }
    quint32 IdentEtendu() const override { return FIdentEtendu; }
    // Genre 0 uses the plain ident and any other genre the extended one: with idents 12 and 40,
    // genre 0 gives 12 and genre 1 gives 40.
    quint32 IdentEffectif() const override { return FGenre == 0 ? FIdent : FIdentEtendu; }
    TypeStatutConnection Statut() const override { return FStatut; }
    void LireTout(TypeStatutConnection &aStatut, quint8 &aGenre, quint32 &aIdent,
                  quint32 &aIdentEtendu) const override
    {
        aStatut = FStatut;
        aGenre = FGenre;
        aIdent = FIdent;
        aIdentEtendu = FIdentEtendu;
    }
    void Renseigner(TypeStatutConnection aStatut, quint8 aGenre, quint32 aIdent,
                    quint32 aIdentEtendu) override
    {
        // Counts calls, including those that repeat the same values, so a test can tell a second
        // notification from none.
        ++Renseignements;
        FStatut = aStatut;
        FGenre = aGenre;
        FIdent = aIdent;
        FIdentEtendu = aIdentEtendu;
    }
    // This call and Reinitialiser change neither the state nor the counter: what the last
    // Renseigner stored stays readable.
    void RenseignerSuperUtilisateur() override {}
    void Reinitialiser() override {}
    bool EstAdministratif() const override { return false; }
    bool ADroit(qint32) const override { return false; }
    bool VerifierIdentifiants(const TypeLoginCrypte &, const TypeMotDePasseCrypte &,
                              TypeResultatReponseLogin &, quint32 &) override
    {
        // Refuses without writing the two output arguments, so callers must not read them after a
        // false.
        return false;
    }

    int Renseignements = 0;
    TypeStatutConnection FStatut = NonAutorise;
    quint8 FGenre = 0;
    quint32 FIdent = 0;
    quint32 FIdentEtendu = 0;
};

// A user the scripted main server knows (texts as the scrambled records read back).
struct TUtilisateurEssai {
    // Has to be written in the form the client keys with, upper case for instance: the server
    // finds a user by opening an envelope with this text, not by comparing logins.
    QString Login;
    QString MotDePasse;
    quint8 Genre = GU_Standard;
    quint32 Ident = 0;
    quint32 IdentEtendu = 0;
};

// The main server, scripted: it finds the user whose login key opens the identification
// mask, answers a random value under the user's authentication key, checks the proof placed
// at the mask positions, answers a fresh session key and switches the channel, grants the
// login, and answers serialised orders.
class TServeurPrincipalEssai
{
public:
    // Handlers are installed first and the transport is activated last, so no connection can
    // arrive before there is something to answer it. The handlers capture this, so the object must
    // stay at the same address for its whole life.
    TServeurPrincipalEssai()
    {
        Transport.DefinirPortLocal(QStringLiteral("0"));
        Transport.DefinirBlackListageConnexions(std::make_shared<TSignalementEspion>());
        // Tells each new connection its ident; OvClientFixture::Connecter waits for it on the
        // client side.
        Transport.SurCommunicationPrete = [this](TCommunicationTcp *, qint32 aDistant,
                                                 qint32 aIdent) {
            Transport.EnvoyerIdentConnexion(aIdent, aDistant, aIdent);
        };
        Transport.EnregistrerOrdre(
            CM_DEMANDER_IDENTIFICATION,
            [this](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32, const quint8 *p,
                   quint32 t) { return Identification(i.IdentConnexion, p, t); });
        Transport.EnregistrerOrdre(
            CM_DEMANDER_AUTHENTIFICATION,
            [this](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32, const quint8 *p,
                   quint32 t) { return Authentification(i.IdentConnexion, p, t); });
        Transport.EnregistrerOrdre(CM_DEMANDER_LOGIN, [this](const TypeSockAddrIn &,
                                                             const TypeInfosEchange &i, quint32,
                                                             const quint8 *p, quint32) {
            // The request is recorded before the answer goes out, so it is already there when the
            // client reports its login.
            DemandesLogin.push_back(TypeDemandeLogin::Lire(p));
            // The answer depends only on these two public fields, read at this moment; a test
            // changes them before the request arrives. It is two bytes long, the status and the
            // result.
            const QByteArray o = TypeReponseLogin{StatutAccorde, ResultatLogin}.Octets();
            Transport.EnvoyerOrdre({i.IdentConnexion, GE_Unique}, CM_REPONDRE_LOGIN, o.constData(),
                                   2);
            return true;
        });
        Transport.SurReceptionOrdreReseau = [this](TCommunicationIp *, const TypeSockAddrIn &,
                                                   const TypeInfosEchange &i, const QString &aNom,
                                                   qint32, qint32, const quint8 *d, quint32 t) {
            // Copies the bytes, as the record in OrdresRecus outlives the callback. Recording
            // comes before OrdreRecu, so an order that makes the server cut the connection is
            // listed too.
            const QByteArray octets(reinterpret_cast<const char *>(d), qsizetype(t));
            OrdresRecus.push_back({i.IdentConnexion, aNom, octets});
            OrdreRecu(i.IdentConnexion, octets);
        };
        EXPECT_TRUE(Transport.Activer());
    }

    // The port really listened on, as the configured one is "0"; it has a meaning once the
    // transport is active.
    quint16 Port() const { return Transport.PortEcoute(); }

    // Answers a serialised order in its reply form.
    void Repondre(qint32 aIdent, const TOrdreReseau &aOrdre)
    {
        // r must live until the call returns, since only a pointer to its bytes is passed.
        const TReponseOrdre r = SerialiserReponse(aOrdre);
        Transport.RepondreOrdreReseau({aIdent, GE_Unique}, r.NomClasse, r.Octets.constData(),
                                      quint32(r.Octets.size()));
    }

    struct OrdreRecuEssai {
        qint32 Ident;
        QString Nom;
        QByteArray Octets;
    };

    TCommunicationTcpServeur Transport;
    QList<TUtilisateurEssai> Utilisateurs;
    TypeStatutConnection StatutAccorde = AutoriseModif;
    TypeResultatReponseLogin ResultatLogin = LoginOk;
    // Encoded when the fetch arrives, so a test can fill it up to that moment.
    TContenuBaseUtilisateurs Base;
    // The connection is dropped instead of answering the users-base fetch.
    bool CouperSurBase = false;
    // Requests of the test class are answered once this many have arrived (0: at once).
    int RequetesAvantReponse = 0;
    std::vector<TypeDemandeLogin> DemandesLogin;
    std::vector<OrdreRecuEssai> OrdresRecus;
    // Counts every identification request, those with an unknown login included.
    int Identifications = 0;
    // Empty until an authentication succeeds, then the latest key granted on any connection.
    QString CleSession;

private:
    // What Authentification needs from the identification made earlier on the same connection.
    struct Conversation {
        TUtilisateurEssai Utilisateur;
        QByteArray Masque;
        TypeValeurServeur Valeur{};
    };

    // One key serves both ways: it encrypts the server value for the client and opens the proof
    // that comes back.
    TChiffreurClientServeur CleAuthentification(const TUtilisateurEssai &u) const
    {
        return TChiffreurClientServeur(u.Login, u.MotDePasse, QString(), QString());
    }

    static bool Ouvrir(TChiffreurClientServeur &aChiffreur, const QByteArray &aEnveloppe,
                       QByteArray &aClair)
    {
        // Opening with the wrong key is the normal case while users are tried in turn, so an
        // exception counts as a plain no instead of ending the search.
        try {
            return aChiffreur.TryDechiffrer(aEnveloppe.constData(), quint64(aEnveloppe.size()),
                                            aClair);
        } catch (const std::exception &) {
            return false;
        }
    }

    bool Identification(qint32 aIdent, const quint8 *p, quint32 t)
    {
        ++Identifications;
        // Skips the login mode, one clear byte ahead of the envelope: a 73-byte request leaves 72
        // bytes to open.
        const QByteArray enveloppe(reinterpret_cast<const char *>(p) + 1, qsizetype(t) - 1);
        TypeReponseIdentification r;
        r.Resultat = LoginInconnu;
        // The login is not sent in clear, so each user's key is tried until one opens the
        // envelope. The first match wins, which means that two users with the same login would
        // both be taken for the first.
        for (const TUtilisateurEssai &u : Utilisateurs) {
            TChiffreurClientServeur cle(u.Login, QString());
            QByteArray masque;
            // The size is checked here because Authentification later reads sixteen mask bytes
            // without checking again.
            if (!Ouvrir(cle, enveloppe, masque) || masque.size() != 16)
                continue;
            Conversation c{u, masque, {}};
            for (quint8 &o : c.Valeur)
                o = quint8(QRandomGenerator::global()->bounded(256));
            r.Resultat = LoginOk;
            r.GenreUtilisateur = u.Genre;
            r.IdentUtilisateur = u.Ident;
            r.IdentEtendu = u.IdentEtendu;
            r.Login = LoginDepuisTexte(u.Login).FValeurCryptee;
            TChiffreurClientServeur auth = CleAuthentification(u);
            // The value leaves under the login and password key, so returning it at the right
            // positions proves that the client knows the password.
            r.ChiffrerValeurServeur(auth, c.Valeur);
            FConversations[aIdent] = c;
            break;
        }
        // An unknown login is answered as well, with LoginInconnu and no encrypted value, so the
        // client is not left waiting.
        const QByteArray o = r.Octets();
        Transport.EnvoyerOrdre({aIdent, GE_Unique}, CM_REPONDRE_IDENTIFICATION, o.constData(),
                               quint32(o.size()));
        return true;
    }

    bool Authentification(qint32 aIdent, const quint8 *p, quint32 t)
    {
        TypeReponseAuthentification r;
        // Refusal is the starting point, and only a complete proof changes it.
        r.Resultat = MotDePasseIncorrect;
        const auto it = FConversations.constFind(aIdent);
        QString cle;
        if (it != FConversations.constEnd()) {
            TChiffreurClientServeur auth = CleAuthentification(it->Utilisateur);
            QByteArray clair;
            const QByteArray enveloppe(reinterpret_cast<const char *>(p), qsizetype(t));
            // The clear block is 32 bytes of proof and 16 fresh bytes; the size test protects the
            // indexing in the loop below.
            bool preuve = Ouvrir(auth, enveloppe, clair) && clair.size() == 48;
            // The loop ends at the first wrong byte. The high bits of the mask are dropped: with a
            // mask byte 0x3D at i = 1, clair[29] must equal Valeur[1].
            for (int i = 0; preuve && i < 16; ++i)
                preuve = quint8(clair[quint8(it->Masque[i]) & 0x1F]) == it->Valeur[i];
            if (preuve) {
                cle = GenererTexteCleSession();
                r.Resultat = LoginOk;
                r.GenreUtilisateur = it->Utilisateur.Genre;
                r.IdentUtilisateur = it->Utilisateur.Ident;
                r.IdentEtendu = it->Utilisateur.IdentEtendu;
                r.ParametresClair = TypeCleSession::DepuisTexte(cle);
            }
            // A refusal carries an envelope too: the answer is never shorter than 174 bytes.
            r.ChiffrerParametres(auth, r.ParametresClair);
        } else {
            // Without a conversation there is no user and so no user key; this envelope only gives
            // the refusal its expected length.
            TChiffreurClientServeur inconnu{QString()};
            r.ChiffrerParametres(inconnu, {});
        }
        const QByteArray o = r.Octets();
        Transport.EnvoyerOrdre({aIdent, GE_Unique}, CM_REPONDRE_AUTHENTIFICATION, o.constData(),
                               quint32(o.size()));
        // The switch must follow the sending: the client learns the key from this answer, so it
        // could not read it if it were already encrypted with that key.
        if (r.Resultat == LoginOk) {
            CleSession = cle;
            TypeInfosFluxDonnees infos;
            // The stream state is read, changed and written back, so whatever else it holds for
            // this connection is preserved.
            Transport.LireInfosFluxDonnees(aIdent, infos);
            infos.PasserEnChiffre(TypeCleSession::DepuisTexte(cle));
            Transport.EcrireInfosFluxDonnees(aIdent, infos);
        }
        return true;
    }

    void OrdreRecu(qint32 aIdent, const QByteArray &aOctets)
    {
        const TOrdreReseauPtr ordre = DeserialiserOrdre(aOctets, TFSModeRequete::Mode());
        // The class of the order decides the answer. Others are ignored here and remain visible in
        // OrdresRecus only; a null order fails both casts and ends the same way.
        if (auto *commande = dynamic_cast<TCommandeRecupererBaseUtilisateurs *>(ordre.get())) {
            // The connection is dropped before anything is encoded, so the client sees its fetch
            // fail midway.
            if (CouperSurBase) {
                Transport.DeconnecterClientParIdent(aIdent, MDA_Aucun, 0);
                return;
            }
            commande->SetBloc(EncoderBlocBaseUtilisateurs(Base));
            Repondre(aIdent, *commande);
        } else if (auto *requete = dynamic_cast<TRequeteEssaiClient *>(ordre.get())) {
            FRequetes.push_back(ordre);
            // With RequetesAvantReponse at 3, the first two requests wait and the third releases
            // all three; with 0, the first already passes.
            if (int(FRequetes.size()) < RequetesAvantReponse)
                return;
            for (const TOrdreReseauPtr &o : FRequetes) {
                // The cast needs no check, since only requests that passed the dynamic_cast enter
                // FRequetes.
                auto &q = static_cast<TRequeteEssaiClient &>(*o);
                q.SetTexte(QStringLiteral("réponse ") + q.Texte());
                // Replies go out in arrival order, all to the connection of the request that
                // completed the batch, so a batch has to come from a single connection.
                Repondre(aIdent, q);
            }
            FRequetes.clear();
            (void)requete;
        }
    }

    QHash<qint32, Conversation> FConversations;
    std::vector<TOrdreReseauPtr> FRequetes;
};

// A client session, the scripted main server, and the services the session reads.
class OvClientFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecenserClassesEssaiClient();
        // Must come before the server is created, because its constructor starts listening.
        platform::DefinirAdresseEcouteTcp(QHostAddress::LocalHost);
        Base = std::make_shared<TGestionBaseUtilisateurs>(QStringLiteral("ZEB"));
        Base->Charger();
        // The dictionary is global to the process; TearDown takes the services out again so that
        // the next test registers its own.
        TSingletonDictionnaireExtensions::AjouterExtension(
            {guids::IGestionBaseUtilisateurs, guids::IGestionNetBaseUtilisateurs}, Base);
        TSingletonDictionnaireExtensions::AjouterExtension(guids::IGestionUtilisateurConnecte,
                                                           UtilisateurConnecte);
        Serveur = std::make_unique<TServeurPrincipalEssai>();
        Serveur->Utilisateurs << TUtilisateurEssai{QStringLiteral("MARTIN"),
                                                   QStringLiteral("SECRET"), GU_Standard, 12, 0};
        Client = std::make_unique<TOvClient>();
        // Leaves the moment of connection to the test, through Connecter.
        Client->DefinirConnexionTcpAutomatique(false);
        Client->DefinirAdresseIpServeur(QStringLiteral("127.0.0.1"));
        // Readable only because the server is already listening; the port changes from one test to
        // the next.
        Client->DefinirPortTcpServeur(QString::number(Serveur->Port()));
        // Set before any connection, so no login answer can be missed.
        Client->SurReponseLogin = [this](qint32 aIdent, quint8 aGenre, quint32 aIdentUtilisateur,
                                         quint32 aIdentEtendu, TypeStatutConnection aStatut,
                                         TypeResultatReponseLogin aResultat) {
            Reponses.push_back(
                {aIdent, aGenre, aIdentUtilisateur, aIdentEtendu, aStatut, aResultat});
        };
        TRequeteEssaiClient::ReponsesAsynchrones.clear();
        TRequeteEssaiClient::Executions = 0;
    }

    void TearDown() override
    {
        // The client goes first, while its server still exists. Pending events are then delivered
        // before the services leave the dictionary, so a late handler still finds them.
        Client.reset();
        Serveur.reset();
        QCoreApplication::processEvents();
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionBaseUtilisateurs);
        TSingletonDictionnaireExtensions::SupprimerExtension(guids::IGestionUtilisateurConnecte);
    }

    // Connects the client and waits for its ident.
    void Connecter()
    {
        Client->Activer({TCP});
        // The ident comes from the server's first message, so a non-zero value shows that the
        // connection works both ways. A failure here ends only this helper, and the test goes on
        // unless it checks.
        ASSERT_TRUE(zebtest::AttendreQue([this] { return Client->IdentConnexion() != 0; }));
    }

    void Identifier(const QString &aLogin, const QString &aMotDePasse)
    {
        // Only starts the conversation and returns at once. The result arrives through
        // SurReponseLogin, so follow it with AttendreReponses; call Connecter first, as the ident
        // is needed.
        Client->DemanderIdentification(Client->IdentConnexion(), ML_ModeAdministratif,
                                       LoginDepuisTexte(aLogin), MotDePasseDepuisTexte(aMotDePasse),
                                       LoginDepuisTexte(QString()),
                                       MotDePasseDepuisTexte(QString()));
    }

    // aNombre is the total since SetUp, not the number of new answers: after a first login, wait
    // for 2 to see the second.
    bool AttendreReponses(std::size_t aNombre)
    {
        return zebtest::AttendreQue([this, aNombre] { return Reponses.size() >= aNombre; });
    }

    // The field order must match the list built in SurReponseLogin, which fills the structure by
    // position.
    struct ReponseLogin {
        qint32 Ident;
        quint8 Genre;
        quint32 IdentUtilisateur;
        quint32 IdentEtendu;
        TypeStatutConnection Statut;
        TypeResultatReponseLogin Resultat;
    };

    std::shared_ptr<TGestionBaseUtilisateurs> Base;
    // Created with the fixture, so it exists when SetUp registers it.
    std::shared_ptr<TUtilisateurConnecteEspion> UtilisateurConnecte =
        std::make_shared<TUtilisateurConnecteEspion>();
    std::unique_ptr<TServeurPrincipalEssai> Serveur;
    std::unique_ptr<TOvClient> Client;
    std::vector<ReponseLogin> Reponses;
};
