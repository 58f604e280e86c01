#pragma once
// Datagram socket with broadcast sending enabled, on QUdpSocket. Errors are told as the
// system error numbers the peers' platform uses (10048 address in use, 11004 no address for
// a name, ...), so that the transport maps them to its exceptions in one place. Main thread
// only; the data notification arrives through the event loop.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QUdpSocket;

namespace platform
{

// Socket error numbers.
inline constexpr qint32 ERREUR_SOCKET_AUCUNE = 0;
inline constexpr qint32 ERREUR_SOCKET_ACCES = 10013;
inline constexpr qint32 ERREUR_SOCKET_INVALIDE = 10022;
inline constexpr qint32 ERREUR_SOCKET_BLOQUANTE = 10035; // would block: not an error
inline constexpr qint32 ERREUR_SOCKET_MESSAGE_TROP_LONG = 10040;
inline constexpr qint32 ERREUR_SOCKET_OPERATION_NON_SUPPORTEE = 10045;
inline constexpr qint32 ERREUR_SOCKET_ADRESSE_UTILISEE = 10048;
inline constexpr qint32 ERREUR_SOCKET_ADRESSE_INDISPONIBLE = 10049;
inline constexpr qint32 ERREUR_SOCKET_RESEAU = 10050;
inline constexpr qint32 ERREUR_SOCKET_RESSOURCES = 10055;
inline constexpr qint32 ERREUR_SOCKET_NOM_INCONNU = 11004;

// One received datagram.
struct TypeDatagramme {
    QByteArray Donnees;
    quint32 Adresse = 0; // IPv4 host value (127.0.0.1 is 0x7F000001)
    quint16 Port = 0;
};

class TSocketUdp : public QObject
{
    Q_OBJECT

public:
    explicit TSocketUdp(QObject *aParent = nullptr);
    ~TSocketUdp() override;

    // Binds to the address ("0.0.0.0" or empty: every address) and port (decimal, 0 lets the
    // system choose, or a UDP service name). False with DerniereErreur() set.
    bool Ouvrir(const QString &aAdresse, const QString &aPort);
    void Fermer();
    bool Ouvert() const;
    // The bound port (0 when closed).
    quint16 PortLocal() const;
    // The bound address as an IPv4 host value (0 for every address).
    quint32 AdresseLocale() const;
    // "a.b.c.d:port" of the bound end, for error texts.
    QString TexteAdresse() const;

    qint32 DerniereErreur() const { return FDerniereErreur; }
    void EffacerErreur() { FDerniereErreur = ERREUR_SOCKET_AUCUNE; }

    bool DatagrammeEnAttente() const;
    // Takes the next pending datagram. False when none is pending, when the receive fails, or
    // when the datagram is longer than aTailleMax (it is consumed and dropped).
    bool Recevoir(TypeDatagramme &aDatagramme, qint64 aTailleMax);
    // Sends one datagram; false with DerniereErreur() set.
    bool Envoyer(const QByteArray &aDonnees, quint32 aAdresse, quint16 aPort);

    // Called when datagrams are pending / when the socket reports an error (its number).
    std::function<void()> SurDonneesRecues;
    std::function<void(qint32 aErreur)> SurErreur;

    // Decimal port, else a UDP service name of the services database; false when neither.
    static bool ResoudrePort(const QString &aPort, quint16 &aResultat);
    // IPv4 addresses of the machine's interfaces (host values).
    static std::vector<quint32> AdressesLocales();

private:
    void ErreurQt();

    std::unique_ptr<QUdpSocket> FSocket;
    qint32 FDerniereErreur = ERREUR_SOCKET_AUCUNE;
};

} // namespace platform
