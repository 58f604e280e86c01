#include "transport/XiClientConnecte.h"

namespace
{
template <class A, class B> int Deux(const A &a1, const A &a2, const B &b1, const B &b2, bool p)
{
    if (const int c = XiComparer(a1, a2); c != 0 || p)
        return c;
    return XiComparer(b1, b2);
}
int Pointeurs(const void *a, const void *b)
{
    return XiComparer(reinterpret_cast<quintptr>(a), reinterpret_cast<quintptr>(b));
}
} // namespace

TXiClientConnecte::TXiClientConnecte() : TXi<TypeClientIP>(QStringLiteral("ClientsConnectes"))
{
    using C = TypeClientIP;
    FParIdent = DeclIndexUnique([](const C &a, const C &b, bool) {
        return XiComparer(a.IdentConnexion, b.IdentConnexion);
    });
    FParUtilisateur = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        return Deux(a.GenreUtilisateur, b.GenreUtilisateur, a.IdentUtilisateur, b.IdentUtilisateur,
                    p);
    });
    FParSocket = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        if (const int c = Pointeurs(a.SocketClient, b.SocketClient); c != 0 || p)
            return c;
        return XiComparer(a.IdentConnexion, b.IdentConnexion);
    });
    FParIdentServeur = DeclIndexNonUnique([](const C &a, const C &b, bool) {
        return XiComparer(a.IdentConnexionServeur, b.IdentConnexionServeur);
    });
    FParParent = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        return Deux(a.IdentConnexionParent, b.IdentConnexionParent, a.IdentConnexion,
                    b.IdentConnexion, p);
    });
    FParAdresse = DeclIndexNonUnique([](const C &a, const C &b, bool) {
        const auto c = a.Adresse <=> b.Adresse;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    });
    FParGenreProfil = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        return Deux(a.GenreClient, b.GenreClient, a.IdentProfilServeur, b.IdentProfilServeur, p);
    });
    AjouterHook(&FAttentesLogin);
    AjouterHook(&FTraitementsLongs);
}

quint32 TXiClientConnecte::ChercherParIdent(qint32 aIdentConnexion) const
{
    TypeClientIP cle;
    cle.IdentConnexion = aIdentConnexion;
    return FParIdent->Chercher(cle);
}

quint32 TXiClientConnecte::ChercherParSocket(const QTcpSocket *aSocket) const
{
    if (!aSocket)
        return 0;
    TypeClientIP cle;
    cle.SocketClient = const_cast<QTcpSocket *>(aSocket);
    return FParSocket->Chercher(cle, true);
}

quint32 TXiClientConnecte::ChercherParAdresse(const TypeSockAddrIn &aAdresse) const
{
    TypeClientIP cle;
    cle.Adresse = aAdresse;
    return FParAdresse->Chercher(cle);
}

quint32 TXiClientConnecte::ChercherParIdentServeur(qint32 aIdentConnexionServeur) const
{
    TypeClientIP cle;
    cle.IdentConnexionServeur = aIdentConnexionServeur;
    return FParIdentServeur->Chercher(cle);
}

std::vector<quint32> TXiClientConnecte::Enfants(qint32 aIdentConnexion) const
{
    TypeClientIP cle;
    cle.IdentConnexionParent = aIdentConnexion;
    std::vector<quint32> resultat;
    for (quint32 n : FParParent->ListerNumerosEgaux(cle, true)) {
        const TypeClientIP *c = Article(n);
        if (c && c->IdentConnexion != aIdentConnexion)
            resultat.push_back(n);
    }
    return resultat;
}

TXiClientAContacter::TXiClientAContacter()
    : TXi<TypeClientAContacter>(QStringLiteral("ClientsAContacter"))
{
    FParSocket = DeclIndexNonUnique([](const TypeClientAContacter &a, const TypeClientAContacter &b,
                                       bool) { return Pointeurs(a.Socket, b.Socket); });
}

quint32 TXiClientAContacter::ChercherParSocket(const QTcpSocket *aSocket) const
{
    if (!aSocket)
        return 0;
    TypeClientAContacter cle;
    cle.Socket = const_cast<QTcpSocket *>(aSocket);
    return FParSocket->Chercher(cle);
}
