#pragma once
// A small HTTP/1.1 server on loopback (port 0) for the tests of everything the relay downloads
// (its own update, language modules): it answers each request from a table of paths, records
// what it was asked, and can send a body in pieces with pauses, hold it back, so that a download
// is seen in progress, or cut it short.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace essaimaj
{

struct TRequeteHttp {
    QByteArray Methode;
    QByteArray Chemin;
    QHash<QByteArray, QByteArray> Entetes; // names in lower case
    QByteArray Corps;
};

struct TReponseHttp {
    int Statut = 200;
    QByteArray Corps;
    bool Coupee = false; // announces the whole body, sends half of it, then closes
    QByteArray TypeContenu = "application/octet-stream";
    int Morceaux = 1;     // the body is sent in this many pieces...
    int PauseMs = 0;      // ...with this pause between them
    bool Retenue = false; // the headers and the first piece only, then nothing
};

class TServeurHttpEssai : public QObject
{
public:
    TServeurHttpEssai()
    {
        FServeur.listen(QHostAddress::LocalHost, 0);
        connect(&FServeur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = FServeur.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Lire(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // "http://" + user info + "@" (when given) + "127.0.0.1:port" + aChemin
    QString Adresse(const QString &aChemin, const QString &aIdentite = {}) const
    {
        const QString identite = aIdentite.isEmpty() ? QString() : aIdentite + u'@';
        return QStringLiteral("http://") + identite + QStringLiteral("127.0.0.1:") +
               QString::number(FServeur.serverPort()) + aChemin;
    }

    // The answer of a path; a path not in the table answers 404.
    QHash<QByteArray, TReponseHttp> Routes;
    // Answers computed from the request, for paths not in Routes.
    std::function<TReponseHttp(const TRequeteHttp &)> Repondre;
    QList<TRequeteHttp> Requetes;

    // The paths requested, in order.
    QStringList Chemins() const
    {
        QStringList chemins;
        for (const TRequeteHttp &requete : Requetes)
            chemins << QString::fromLatin1(requete.Chemin);
        return chemins;
    }

    int NombreRequetes(const QByteArray &aChemin) const
    {
        int n = 0;
        for (const TRequeteHttp &requete : Requetes)
            n += requete.Chemin == aChemin;
        return n;
    }

private:
    void Lire(QTcpSocket *aSocket)
    {
        QByteArray &tampon = FTampons[aSocket];
        tampon += aSocket->readAll();
        const qsizetype finEntetes = tampon.indexOf("\r\n\r\n");
        if (finEntetes < 0)
            return;
        TRequeteHttp requete;
        const QList<QByteArray> lignes = tampon.left(finEntetes).split('\n');
        const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
        requete.Methode = premiere.value(0);
        requete.Chemin = premiere.value(1);
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const qsizetype deuxPoints = lignes[i].indexOf(':');
            if (deuxPoints > 0)
                requete.Entetes.insert(lignes[i].left(deuxPoints).trimmed().toLower(),
                                       lignes[i].mid(deuxPoints + 1).trimmed());
        }
        const qsizetype longueur = requete.Entetes.value("content-length").toLongLong();
        if (tampon.size() < finEntetes + 4 + longueur)
            return;
        requete.Corps = tampon.mid(finEntetes + 4, longueur);
        FTampons.remove(aSocket);
        Requetes << requete;

        TReponseHttp reponse;
        if (Routes.contains(requete.Chemin))
            reponse = Routes.value(requete.Chemin);
        else if (Repondre)
            reponse = Repondre(requete);
        else
            reponse.Statut = 404;
        Envoyer(aSocket, reponse);
    }

    void Envoyer(QTcpSocket *aSocket, const TReponseHttp &aReponse)
    {
        aSocket->write("HTTP/1.1 " + QByteArray::number(aReponse.Statut) +
                       " Essai\r\nContent-Type: " + aReponse.TypeContenu + "\r\nContent-Length: " +
                       QByteArray::number(aReponse.Corps.size()) + "\r\nConnection: close\r\n\r\n");
        const QByteArray corps =
            aReponse.Coupee ? aReponse.Corps.left(aReponse.Corps.size() / 2) : aReponse.Corps;
        const int morceaux = qMax(1, aReponse.Morceaux);
        const qsizetype taille = (corps.size() + morceaux - 1) / morceaux;
        QPointer<QTcpSocket> socket(aSocket);
        for (int i = 0; i < morceaux; ++i) {
            const QByteArray morceau = corps.mid(i * taille, taille);
            const bool dernier = i == morceaux - 1;
            if (i > 0 && aReponse.Retenue)
                return;
            QTimer::singleShot(i * aReponse.PauseMs, this, [socket, morceau, dernier] {
                if (!socket)
                    return;
                socket->write(morceau);
                if (dernier)
                    socket->disconnectFromHost();
            });
        }
    }

    QTcpServer FServeur;
    QHash<QTcpSocket *, QByteArray> FTampons;
};

} // namespace essaimaj
