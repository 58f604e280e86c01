// The transport base: order table, life cycle and events, the send path, host records,
// disconnection and serialised-order envelopes.
#include "TransportTest.h"
#include "core/FormatTexte.h"
#include "transport/Const_Transport.h"
#include "transport/ExceptionsReseau.h"
#include "transport/IPAddress.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace
{

// The inner message of a captured format-1 frame.
QByteArray Interieur(const TypeEnvoiCapture &aEnvoi)
{
    // The compressed body starts after a 6-byte frame header, so those bytes are dropped before
    // inflating.
    return trame::Decompresser(aEnvoi.Trame.mid(6));
}

QByteArray ParametreEnvoye(const TypeEnvoiCapture &aEnvoi)
{
    // The inner message has a 15-byte header, and the parameter is whatever follows. An order sent
    // without a parameter gives an empty array here, not an error.
    return Interieur(aEnvoi).mid(15);
}

quint32 OrdreEnvoye(const TypeEnvoiCapture &aEnvoi)
{
    // The order number sits at offset 2 of the inner message, in little-endian. The read has no
    // length check, so the captured frame must inflate to at least 6 bytes.
    return qFromLittleEndian<quint32>(Interieur(aEnvoi).constData() + 2);
}

TEST(CommunicationIp, InitialState)
{
    TCommunicationTest t;
    EXPECT_FALSE(t.Actif());
    EXPECT_EQ(t.AdresseLocale(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(t.AdresseServeur(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(t.PortLocal(), QStringLiteral("0"));
    EXPECT_EQ(t.PortServeur(), QStringLiteral("0"));
    EXPECT_EQ(t.GenreApplication(), GP_Client);
    // Names are cut at ten characters: "ZebRelais-" is what remains of the nineteen given.
    t.DefinirNomApplication(QStringLiteral("ZebRelais-trop-long"));
    EXPECT_EQ(t.NomApplication(), QStringLiteral("ZebRelais-"));
    EXPECT_EQ(t.NomProtocole(), QStringLiteral("TCP"));
    t.DefinirProtocole(UDP);
    EXPECT_EQ(t.NomProtocole(), QStringLiteral("UDP"));
    // 7 is cast in as a protocol with no name, to show that the lookup falls back to a fixed text.
    t.DefinirProtocole(TypeDefinitionProtocole(7));
    EXPECT_EQ(t.NomProtocole(), QStringLiteral("???"));
    // The three orders of the base, with the bounds of the order table.
    TypeOrdreReseau o;
    // ASSERT rather than EXPECT, because the lines below read fields of o that mean nothing if the
    // lookup failed.
    ASSERT_TRUE(t.ChercherOrdre(CM_ENVOYER_HOST, o));
    EXPECT_EQ(o.Nom, QStringLiteral("CM_ENVOYER_HOST"));
    EXPECT_EQ(o.TailleMin, 33u);
    EXPECT_EQ(o.TailleMax, 10240u);
    ASSERT_TRUE(t.ChercherOrdre(CM_DECONNEXION, o));
    // Sixteen bytes is exactly the parameter that a disconnection carries in the tests below.
    EXPECT_EQ(o.TailleMin, 16u);
    EXPECT_TRUE(t.ChercherOrdre(CM_DEMANDER_HOST, o));
    // The serialised-order envelopes are not in the table at construction; they enter it only
    // through EnregistrerOrdresReseauSerialises.
    EXPECT_FALSE(t.ChercherOrdre(CM_ENVOYER_OrdreReseau, o));
}

TEST(CommunicationIp, RegisteringAnOrderCapsTheBounds)
{
    TCommunicationTest t;
    // Both bounds are given as the largest 32-bit value, and each is brought down to 0x0C800000,
    // which is 200 MiB. The minimum is capped as well as the maximum.
    t.EnregistrerOrdre(0x00700001, QStringLiteral("A"), 0xFFFFFFFF, 0xFFFFFFFF, nullptr);
    TypeOrdreReseau o;
    ASSERT_TRUE(t.ChercherOrdre(0x00700001, o));
    EXPECT_EQ(o.TailleMin, 0x0C800000u);
    EXPECT_EQ(o.TailleMax, 0x0C800000u);
    EXPECT_EQ(t.NomOrdre(0x00700001), QStringLiteral("A"));
    // A number absent from the table is named by its hexadecimal digits, without the leading
    // zeros: 0x00ABCDEF gives "ABCDEF".
    EXPECT_EQ(t.NomOrdre(0x00ABCDEF), QStringLiteral("ABCDEF"));
    // The same number twice: the unique index refuses the second row.
    t.EnregistrerOrdre(0x00700001, QStringLiteral("B"), 0, 1, nullptr);
    // The first registration wins: the name is still "A", and the second call fails without
    // throwing.
    EXPECT_EQ(t.NomOrdre(0x00700001), QStringLiteral("A"));
    t.EnregistrerOrdresReseauSerialises();
    ASSERT_TRUE(t.ChercherOrdre(CM_ENVOYER_OrdreReseau, o));
    // 277 bytes is the fixed part of the envelope, before any serialised data. The round-trip test
    // below finds its payload at that same offset.
    EXPECT_EQ(o.TailleMin, 277u);
    EXPECT_EQ(o.TailleMax, 0x0C800000u);
    ASSERT_TRUE(t.ChercherOrdre(CM_REPONDRE_OrdreReseau, o));
    EXPECT_EQ(o.TailleMin, 262u);
}

TEST(CommunicationIp, ActivateAndDeactivateWithTheirEvents)
{
    TCommunicationTest t;
    std::vector<QString> evenements;
    // Captured by reference, so changing it later changes the answer of both request handlers
    // without installing them again.
    bool autoriser = false;
    t.SurRequeteActivation = [&](TCommunicationIp *s) {
        EXPECT_EQ(s, &t);
        evenements.push_back(QStringLiteral("requete activation"));
        return autoriser;
    };
    t.SurActivation = [&](TCommunicationIp *) {
        evenements.push_back(QStringLiteral("activation"));
    };
    t.SurRequeteDesactivation = [&](TCommunicationIp *) {
        evenements.push_back(QStringLiteral("requete desactivation"));
        return autoriser;
    };
    t.SurDesactivation = [&](TCommunicationIp *) {
        evenements.push_back(QStringLiteral("desactivation"));
    };

    // A refusal leaves one trace in the list, the request itself; the activation event does not
    // follow.
    EXPECT_FALSE(t.Activer()); // refused
    EXPECT_FALSE(t.Actif());
    // Forcing skips the request handler but still raises the activation event, which is why
    // "activation" comes second in the expected list.
    EXPECT_TRUE(t.Activer(true));          // forced: no question
    EXPECT_FALSE(t.Activer(true));         // already active
    EXPECT_FALSE(t.Desactiver(MDA_Aucun)); // refused
    EXPECT_TRUE(t.Actif());
    autoriser = true;
    EXPECT_TRUE(t.Desactiver(MDA_Aucun));
    EXPECT_FALSE(t.Actif());
    // Forcing does not override the state check: the call returns false and adds no event.
    EXPECT_FALSE(t.Desactiver(MDA_Aucun, true)); // already inactive
    EXPECT_TRUE(t.Activer());
    // The whole list is compared, so order and absences count too. The two calls that find the
    // state already reached add nothing, and "requete desactivation" appears twice because the
    // first was refused and the second accepted.
    EXPECT_EQ(evenements,
              (std::vector<QString>{"requete activation", "activation", "requete desactivation",
                                    "requete desactivation", "desactivation", "requete activation",
                                    "activation"}));
    EXPECT_TRUE(t.Envois.empty()); // MDA_Aucun sends nothing
}

TEST(CommunicationIp, DeactivatingWithACauseSendsTheDisconnection)
{
    TCommunicationTest t;
    t.Activer();
    EXPECT_TRUE(t.Desactiver(MDA_ArretFonctionServeur));
    ASSERT_EQ(t.Envois.size(), 1u);
    // The notice goes to all connected peers, with ident 0 since no single one is targeted.
    EXPECT_EQ(t.Envois[0].InfosEchange, (TypeInfosEchange{0, GE_TousConnectes}));
    EXPECT_EQ(OrdreEnvoye(t.Envois[0]), CM_DECONNEXION);
    // The cause, 4, is in the first byte. The last eight bytes hold the end-of-exclusion date,
    // zero here because none was given.
    EXPECT_EQ(ParametreEnvoye(t.Envois[0]).toHex(), QByteArray("04000000000000000000000000000000"));
}

TEST(CommunicationIp, DisconnectionCarriesTheEndOfExclusionDate)
{
    TCommunicationTest t;
    // The transport was never activated, yet the send is captured: this path does not depend on
    // the active state.
    t.EnvoyerDeconnexion({5, GE_Unique}, MDA_AdresseIpBlacklistee, 45000.5);
    ASSERT_EQ(t.Envois.size(), 1u);
    // The date is a little-endian double at offset 8. 45000.5 is 0x40E5F91000000000, hence the
    // bytes 00 00 00 00 10 f9 e5 40.
    EXPECT_EQ(ParametreEnvoye(t.Envois[0]).toHex(), QByteArray("0800000000000000"
                                                               "0000000010f9e540"));
}

TEST(CommunicationIp, ClientAndServerHostRecords)
{
    TCommunicationTest t;
    // The handler receives the ident of the recipient, so a record can be adapted to whom it is
    // sent.
    t.RemplirHostClient = [](TCommunicationIp *, qint32 ident, TypeEnvoiHostClient &h) {
        EXPECT_EQ(ident, 3);
        EXPECT_EQ(h.Octets(), QByteArray(305, '\0')); // zeroed first
        h.Genre = GP_Relais;
        h.Host.DefinirTexte(QStringLiteral("RELAIS"));
        h.Version.NoVersion = 20;
    };
    t.RemplirHostServeur = [](TCommunicationIp *, qint32, TypeEnvoiHostServeur &h) {
        EXPECT_EQ(h.Octets(), QByteArray(402, '\0'));
        // This text must not reach the wire: the base writes the machine name over it after the
        // handler returns, as the checks on offset 51 show.
        h.Host.DefinirTexte(QStringLiteral("remplacé"));
        h.PortTCP = 49600;
        h.IdentProfilServeur = 4;
    };
    t.EnvoyerHostClient({3, GE_Unique});
    t.EnvoyerHostServeur({3, GE_Unique});
    t.DemanderHost({3, GE_Unique});
    ASSERT_EQ(t.Envois.size(), 3u);

    const QByteArray client = ParametreEnvoye(t.Envois[0]);
    ASSERT_EQ(client.size(), 305);
    EXPECT_EQ(OrdreEnvoye(t.Envois[0]), CM_ENVOYER_HOST);
    EXPECT_EQ(quint8(client[0]), GP_Relais);
    // Texts are stored as a length byte followed by the characters. The escape \x06 ends here
    // because R is not a hexadecimal digit; a name starting with A to F would be absorbed into it.
    EXPECT_EQ(client.mid(1, 7), QByteArray("\x06RELAIS"));
    EXPECT_EQ(qFromLittleEndian<quint32>(client.constData() + 33 + 256), 20u);

    const QByteArray serveur = ParametreEnvoye(t.Envois[1]);
    ASSERT_EQ(serveur.size(), 402);
    // The expected name depends on the machine running the test, so it is computed the same way:
    // Latin-1, at most 31 characters. With its length byte the field takes 32 bytes, from offset
    // 51 to the port at 83.
    const QByteArray machine = QSysInfo::machineHostName().toLatin1().left(31);
    EXPECT_EQ(quint8(serveur[51]), machine.size());
    EXPECT_EQ(serveur.mid(52, machine.size()), machine);
    // Read as unsigned, since 49600 does not fit in a signed 16-bit integer.
    EXPECT_EQ(qFromLittleEndian<quint16>(serveur.constData() + 83), 49600);
    EXPECT_EQ(qFromLittleEndian<quint32>(serveur.constData() + 357), 4u);

    EXPECT_EQ(OrdreEnvoye(t.Envois[2]), CM_DEMANDER_HOST);
    EXPECT_TRUE(ParametreEnvoye(t.Envois[2]).isEmpty());
}

TEST(CommunicationIp, SerialisedNetworkOrderRoundTrip)
{
    TCommunicationTest emetteur;
    emetteur.EnvoyerOrdreReseau({12, GE_Unique}, QStringLiteral("TOrdreTest"), 7, 0x1234,
                                "serialise", 9);
    emetteur.RepondreOrdreReseau({12, GE_Unique}, QStringLiteral("TReponse"), "rep", 3);
    ASSERT_EQ(emetteur.Envois.size(), 2u);
    const QByteArray envoi = ParametreEnvoye(emetteur.Envois[0]);
    ASSERT_EQ(envoi.size(), 277 + 9);
    // The recipient is written inside the envelope too, besides the header of the inner message
    // that ParametreEnvoye has removed.
    EXPECT_EQ(qFromLittleEndian<qint32>(envoi.constData() + 2), 12); // destination copied
    EXPECT_EQ(quint8(envoi[6]), GE_Unique);
    // The payload length takes the four bytes just before the payload: 273 + 4 = 277.
    EXPECT_EQ(qFromLittleEndian<quint32>(envoi.constData() + 273), 9u);
    EXPECT_EQ(envoi.mid(277), QByteArray("serialise"));

    TCommunicationTest recepteur;
    // The receiver's table must know both envelopes before the frames arrive, as they are not
    // among the base orders.
    recepteur.EnregistrerOrdresReseauSerialises();
    recepteur.Activer();
    // Checks inside a handler prove nothing if it is never called; these counters show that each
    // one ran exactly once.
    int ordres = 0, reponses = 0;
    recepteur.SurReceptionOrdreReseau = [&](TCommunicationIp *, const TypeSockAddrIn &a,
                                            const TypeInfosEchange &i, const QString &nom,
                                            qint32 autorisations, qint32 interlocuteur,
                                            const quint8 *d, quint32 n) {
        ++ordres;
        EXPECT_EQ(a.Port, 1000);
        EXPECT_EQ(i, (TypeInfosEchange{12, GE_Unique}));
        EXPECT_EQ(nom, QStringLiteral("TOrdreTest"));
        EXPECT_EQ(autorisations, 7);
        EXPECT_EQ(interlocuteur, 0x1234);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(d), n), QByteArray("serialise"));
    };
    recepteur.SurReceptionReponseOrdreReseau = [&](const TypeInfosEchange &, const QString &nom,
                                                   const quint8 *d, quint32 n) {
        ++reponses;
        EXPECT_EQ(nom, QStringLiteral("TReponse"));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(d), n), QByteArray("rep"));
    };
    auto buffer = std::make_shared<TBufferDynamique>();
    // Both frames arrive as one chunk, so a single call to TraiterDonneesRecues has to decode the
    // first, find where it ends and go on to the second.
    buffer->PutChunk(emetteur.Envois[0].Trame + emetteur.Envois[1].Trame);
    recepteur.TraiterDonneesRecues(buffer, TypeSockAddrIn::Depuis(0x7F000001, 1000),
                                   TypeFormatFluxDonnees(), QString());
    EXPECT_EQ(ordres, 1);
    EXPECT_EQ(reponses, 1);
}

TEST(CommunicationIp, BaseHandlers)
{
    TCommunicationTest t;
    t.Activer();
    auto buffer = std::make_shared<TBufferDynamique>();
    // CM_DEMANDER_HOST and CM_ENVOYER_HOST answer true (decoding goes on), CM_DECONNEXION
    // false (it stops).
    buffer->PutChunk(trame::TrameClaire(CM_DEMANDER_HOST) +
                     trame::TrameClaire(CM_ENVOYER_HOST, QByteArray(305, '\0')) +
                     trame::TrameClaire(CM_DECONNEXION, QByteArray(16, '\0')) +
                     trame::TrameClaire(CM_DEMANDER_HOST));
    t.TraiterDonneesRecues(buffer, TypeSockAddrIn(), TypeFormatFluxDonnees(), QString());
    // Exactly one frame is left, the fourth. The disconnection itself was consumed before decoding
    // stopped, and what came after it stays in the buffer.
    EXPECT_EQ(buffer->Size(), trame::TrameClaire(CM_DEMANDER_HOST).size());
}

TEST(CommunicationIp, ReportingWithoutBlackListingAndCreationPermission)
{
    TCommunicationTest t;
    t.SignalerAnomalieEchange(TypeSockAddrIn(), QStringLiteral("rien"), QString()); // no crash
    // With no handler installed, creation is allowed by default; once there is one, its answer
    // decides.
    EXPECT_TRUE(t.AutoriserCreationInfosDistant(TypeSockAddrIn()));
    t.SurDemandeCreationInfosDistant = [](const TypeSockAddrIn &a) { return a.Port != 9; };
    EXPECT_FALSE(t.AutoriserCreationInfosDistant(TypeSockAddrIn::Depuis(1, 9)));
    EXPECT_TRUE(t.AutoriserCreationInfosDistant(TypeSockAddrIn::Depuis(1, 8)));
}

TEST(NetworkExceptions, Messages)
{
    EXPECT_EQ(EConversionPortImpossible(QStringLiteral("zeb")).Message(),
              QStringLiteral("Impossible d'activer l'application sur le port 'zeb'. Vérifier votre "
                             "configuration réseau ou essayer avec le n° de port correspondant."));
    EXPECT_EQ(EActivationImpossible(QStringLiteral("49600")).Message(),
              QStringLiteral("Impossible d'activer l'application sur le port '49600'. Vérifier "
                             "qu'il n'est pas déjà utilisé par une autre application."));
    const EErreurReseau e(10061, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(e.Message(),
              QStringLiteral("Une erreur réseau est survenue (\"(10061)\" sur le socket "
                             "\"10.0.0.1\")."));
    EXPECT_EQ(e.CodeErreur(), 10061);
}

TEST(FormatTexte, ResourceTextPlaceholders)
{
    // The number before the colon picks the argument, so a text can use them in another order than
    // they are passed.
    EXPECT_EQ(FormaterTexte(QStringLiteral("%1:s-%0:d"), {5, QStringLiteral("a")}),
              QStringLiteral("a-5"));
    // The precision pads with zeros to eight digits: 0x2A becomes 0000002A.
    EXPECT_EQ(FormaterTexte(QStringLiteral("(0x%0:.8x) : %1:s"), {0x2A, QStringLiteral("x")}),
              QStringLiteral("(0x0000002A) : x"));
    // Without an index the arguments are taken in turn. -1 in hexadecimal is its 32-bit two's
    // complement form, and %% consumes no argument.
    EXPECT_EQ(FormaterTexte(QStringLiteral("%x %d %%"), {-1, -1}), QStringLiteral("FFFFFFFF -1 %"));
    // A width of 5 puts three spaces before 42; the minus sign aligns to the left, so the padding
    // follows the a.
    EXPECT_EQ(FormaterTexte(QStringLiteral("[%5d|%-3s]"), {42, QStringLiteral("a")}),
              QStringLiteral("[   42|a  ]"));
}

// ---- IPv4 values ----

TEST(IPAddress, ParseAndText)
{
    // Spaces are accepted around the address and also after a dot.
    EXPECT_EQ(TIPAddress::Parse(QStringLiteral(" 192.168. 1.10 "))->ToString(),
              QStringLiteral("192.168.1.10"));
    EXPECT_EQ(TIPAddress::Parse(QStringLiteral("255.255.255.255")), TIPAddress::Broadcast());
    // With fewer than four parts, the last one fills the remaining bytes: in 10.1 the 1 becomes
    // 0.0.1.
    EXPECT_EQ(TIPAddress::Parse(QStringLiteral("10.1"))->ToString(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(TIPAddress::Parse(QStringLiteral("0x7f.1"))->ToString(), QStringLiteral("127.0.0.1"));
    // Refused in turn: empty text, letters, five parts, a byte above 255, and all bits set written
    // as one number, although the dotted form of that same address is accepted above.
    for (const char *invalide : {"", "a.b.c.d", "1.2.3.4.5", "256.1.1.1", "0xffffffff"})
        EXPECT_FALSE(TIPAddress::Parse(QString::fromLatin1(invalide))) << invalide;
    quint8 a, b, c, d;
    ASSERT_TRUE(TIPAddress::Parse(QStringLiteral("1.2.3.4"), a, b, c, d));
    EXPECT_EQ((std::array<quint8, 4>{a, b, c, d}), (std::array<quint8, 4>{1, 2, 3, 4}));
    QString formatee;
    // Success is an empty text; otherwise the result is the error message. The optional second
    // argument receives the address in its full four-part form.
    EXPECT_TRUE(TIPAddress::TryParse(QStringLiteral("127.1"), &formatee).isEmpty());
    EXPECT_EQ(formatee, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TIPAddress::TryParse(QStringLiteral("x")),
              QStringLiteral("la chaîne x n'est pas une adresse valide"));
}

TEST(IPAddress, ValuesAndConversions)
{
    EXPECT_EQ(TIPAddress::Any().ToString(), QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(TIPAddress::Loopback().IsLoopback());
    // The whole 127.x.x.x range counts as loopback, not just 127.0.0.1.
    EXPECT_TRUE(TIPAddress::Parse(QStringLiteral("127.8.9.10"))->IsLoopback());
    EXPECT_FALSE(TIPAddress::Broadcast().IsLoopback());
    EXPECT_TRUE(TIPAddress::Loopback().Equal(*TIPAddress::Parse(QStringLiteral("127.0.0.1"))));
    EXPECT_EQ(TIPAddress::Loopback().GetAddressBytes(), (std::array<quint8, 4>{127, 0, 0, 1}));
    // The expected values are the bytes reversed, which is what network order means on a
    // little-endian host.
    EXPECT_EQ(TIPAddress::HostToNetworkOrder(quint16(0x1234)), quint16(0x3412));
    EXPECT_EQ(TIPAddress::NetworkToHostOrder(quint32(0x01020304)), quint32(0x04030201));
    const TIPEndPoint point(*TIPAddress::Parse(QStringLiteral("10.0.0.2")), 55300);
    EXPECT_EQ(point.ToString(), QStringLiteral("10.0.0.2:55300"));
    EXPECT_EQ(point.SockAddr(), TypeSockAddrIn::Depuis(0x0A000002, 55300));
}

} // namespace
