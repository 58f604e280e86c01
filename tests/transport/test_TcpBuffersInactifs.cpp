// What a connection keeps once its traffic stops: after a burst in either direction, both of
// its byte queues on the server are empty and hold no memory, and the connection still works.
#include "TcpTest.h"
#include "transport/CodecTrame.h"
#include "transport/Const_Transport.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace
{

QByteArray OctetsAleatoires(int aTaille)
{
    // Random bytes do not compress: each frame is about as large as its parameter.
    QByteArray bloc(aTaille, '\0');
    for (char &c : bloc)
        c = char(QRandomGenerator::global()->bounded(256));
    return bloc;
}

} // namespace

TEST_F(TcpFixture, ConnectionIdleAfterABurstHoldsNoBufferAndStillAnswers)
{
    RepondreIdent = false;
    QTcpSocket pair;
    pair.setReadBufferSize(4096); // reads slowly: the server has to queue what it sends
    pair.connectToHost(QHostAddress::LocalHost, Serveur->PortEcoute());
    ASSERT_TRUE(zebtest::AttendreQue([&] { return NombreClients() == 1; }));
    const qint32 ident = Serveur->ProchainIdentConnexion() - 1;
    const TypeClientIP client = Client(ident);
    const std::shared_ptr<TBufferDynamique> emission = client.BuffersCommunication[0];
    const std::shared_ptr<TBufferDynamique> reception = client.BuffersCommunication[1];
    ASSERT_TRUE(emission && reception);

    // Every frame the peer gets, decoded in arrival order.
    TBufferDynamique recu;
    std::vector<quint32> ordres;
    auto lire = [&] {
        recu.LireSocket(pair);
        TypeMessageRecu message;
        QString anomalie;
        TypeResultatDecodage r;
        while ((r = TCodecTrame::Instance().DecoderTrame(recu, TypeFormatFluxDonnees(), message,
                                                         anomalie)) ==
               TypeResultatDecodage::Message)
            ordres.push_back(message.OrdreID);
        EXPECT_NE(r, TypeResultatDecodage::Anomalie) << anomalie.toStdString();
    };

    // A burst the peer does not keep up with: part of it waits in the server's own queue.
    const QByteArray bloc = OctetsAleatoires(60000);
    const quint32 ordreBloc = CM_ENVOYER_MESSAGE + 0x1000;
    size_t envois = 0;
    for (; envois < 400 && emission->EstVide(); ++envois) {
        Serveur->EnvoyerOrdre({ident, GE_Unique}, ordreBloc, bloc.constData(),
                              quint32(bloc.size()));
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(emission->EstVide());
    EXPECT_GT(emission->OctetsReserves(), 0);

    // The peer catches up: every frame arrives whole and in order, and the queue drains and
    // gives its memory back.
    pair.setReadBufferSize(0);
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        lire();
        return ordres.size() == envois;
    }));
    EXPECT_EQ(ordres, std::vector<quint32>(envois, ordreBloc));
    EXPECT_TRUE(emission->EstVide());
    EXPECT_EQ(emission->OctetsReserves(), 0);
    EXPECT_EQ(recu.Size(), 0);

    // A request that arrives in two parts waits in the reception queue, then is handled and
    // leaves nothing behind; the answer shows the connection still works after the burst.
    const QByteArray demande =
        TCodecTrame::Instance().EncoderTrame(CM_DEMANDER_HOST, {ident, GE_Unique});
    ASSERT_GT(demande.size(), 2);
    pair.write(demande.left(demande.size() / 2));
    ASSERT_TRUE(zebtest::AttendreQue([&] { return !reception->EstVide(); }));
    EXPECT_GT(reception->OctetsReserves(), 0);
    pair.write(demande.mid(demande.size() / 2));
    ASSERT_TRUE(zebtest::AttendreQue([&] {
        lire();
        return ordres.size() > envois;
    }));
    EXPECT_EQ(ordres.back(), CM_ENVOYER_HOST);
    EXPECT_TRUE(reception->EstVide());
    EXPECT_EQ(reception->OctetsReserves(), 0);
    EXPECT_TRUE(emission->EstVide());
    EXPECT_EQ(NombreClients(), 1u);
}
