#pragma once
// A minimal HTTP/1.1 web server on loopback (port chosen by the system) for the module
// update tests: it answers each GET from a table of paths, records every request as received,
// and can cut a body short. It runs on the test's thread, served by the client's own loop.
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

struct TReponseEssai {
    int Statut = 404;
    QByteArray Corps;
    bool Coupee = false; // announces the whole body, sends half of it, then closes
};

class TServeurHttpEssai
{
public:
    TServeurHttpEssai()
    {
        FServeur.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServeur, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = FServeur.nextPendingConnection()) {
                socket->setParent(&FServeur);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Lire(socket); });
            }
        });
    }

    // "http://" + user info + "127.0.0.1:port" + aChemin
    QString Adresse(const QString &aChemin, const QString &aIdentite = {}) const
    {
        const QString identite = aIdentite.isEmpty() ? QString() : aIdentite + u'@';
        return QStringLiteral("http://") + identite + QStringLiteral("127.0.0.1:") +
               QString::number(FServeur.serverPort()) + aChemin;
    }

    QMap<QString, TReponseEssai> Reponses; // by path; any other path answers 404
    QStringList Chemins;                   // the paths requested, in order
    QList<QByteArray> Requetes;            // each request's head as received

private:
    void Lire(QTcpSocket *aSocket)
    {
        QByteArray &tampon = FTampons[aSocket];
        tampon += aSocket->readAll();
        const qsizetype fin = tampon.indexOf("\r\n\r\n");
        if (fin < 0)
            return;
        const QByteArray tete = tampon.left(fin);
        tampon.clear();
        Requetes << tete;
        const QString chemin = QString::fromLatin1(tete.split(' ').value(1));
        Chemins << chemin;
        const TReponseEssai reponse = Reponses.value(chemin);
        const QByteArray corps =
            reponse.Coupee ? reponse.Corps.left(reponse.Corps.size() / 2) : reponse.Corps;
        aSocket->write("HTTP/1.1 " + QByteArray::number(reponse.Statut) +
                       (reponse.Statut == 200 ? " OK" : " Not Found") +
                       "\r\nContent-Length: " + QByteArray::number(reponse.Corps.size()) +
                       "\r\nConnection: close\r\n\r\n" + corps);
        aSocket->disconnectFromHost();
    }

    QTcpServer FServeur;
    QMap<QTcpSocket *, QByteArray> FTampons;
};
