/*
 * Builds the tables of connected clients and of clients to contact, each with indexes over its
 * records. The constructors declare the comparisons, and the searches repeat the leading key of
 * the matching index, so the two must change together. A search yields a record number, 0 when the
 * socket given is null, and Article turns a number into the record.
 */
#include "transport/XiClientConnecte.h"

namespace
{
// With p set the comparison stops after the first key, so records that share it count as equal;
// otherwise the second key breaks the tie.
template <class A, class B> int Deux(const A &a1, const A &a2, const B &b1, const B &b2, bool p)
{
    if (const int c = XiComparer(a1, a2); c != 0 || p)
        return c;
    return XiComparer(b1, b2);
}
// Compared as integers because < on unrelated pointers has no specified result in C++, while an
// index needs a consistent order.
int Pointeurs(const void *a, const void *b)
{
    return XiComparer(reinterpret_cast<quintptr>(a), reinterpret_cast<quintptr>(b));
}
int TroisVoies(const TypeSockAddrIn &a, const TypeSockAddrIn &b)
{
    const auto c = a <=> b;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
using C = TypeClientIP;
} // namespace

TXiClientConnecte::TXiClientConnecte() : TXi<TypeClientIP>(QStringLiteral("ClientsConnectes"))
{
    FParIdent = DeclIndexUnique([](const C &a, const C &b, bool) {
        return XiComparer(a.IdentConnexion, b.IdentConnexion);
    });
    FParUtilisateur = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        return Deux(a.GenreUtilisateur, b.GenreUtilisateur, a.IdentUtilisateur, b.IdentUtilisateur,
                    p);
    });
    // Sub-connections share a null socket; IdentConnexion gives them a definite order among
    // themselves.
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
    FParAdresse = DeclIndexNonUnique(
        [](const C &a, const C &b, bool) { return TroisVoies(a.Adresse, b.Adresse); });
    FParGenreProfil = DeclIndexNonUnique([](const C &a, const C &b, bool p) {
        return Deux(a.GenreClient, b.GenreClient, a.IdentProfilServeur, b.IdentProfilServeur, p);
    });
    AjouterHook(&FAttentesLogin);
    AjouterHook(&FTraitementsLongs);
}

// The lookups below compare the key alone, in the order of their index above: they run for
// every frame, where building a whole record as the key would cost more than the search.
quint32 TXiClientConnecte::ChercherParIdent(qint32 aIdentConnexion) const
{
    // The record comes first and the wanted value second, so that the sign agrees with the index
    // order.
    return FParIdent->ChercherPar(
        [aIdentConnexion](const C &c) { return XiComparer(c.IdentConnexion, aIdentConnexion); });
}

quint32 TXiClientConnecte::ChercherParSocket(const QTcpSocket *aSocket) const
{
    // A null would match the sub-connections, whose SocketClient is null.
    if (!aSocket)
        return 0;
    return FParSocket->ChercherPar(
        [aSocket](const C &c) { return Pointeurs(c.SocketClient, aSocket); });
}

quint32 TXiClientConnecte::ChercherParAdresse(const TypeSockAddrIn &aAdresse) const
{
    return FParAdresse->ChercherPar(
        [&aAdresse](const C &c) { return TroisVoies(c.Adresse, aAdresse); });
}

quint32 TXiClientConnecte::ChercherParIdentServeur(qint32 aIdentConnexionServeur) const
{
    return FParIdentServeur->ChercherPar([aIdentConnexionServeur](const C &c) {
        return XiComparer(c.IdentConnexionServeur, aIdentConnexionServeur);
    });
}

const TypeClientIP *TXiClientConnecte::ClientParIdent(qint32 aIdentConnexion) const
{
    return Article(ChercherParIdent(aIdentConnexion));
}

const TypeClientIP *TXiClientConnecte::ClientParIdentServeur(qint32 aIdentConnexionServeur) const
{
    return Article(ChercherParIdentServeur(aIdentConnexionServeur));
}

std::vector<quint32> TXiClientConnecte::Enfants(qint32 aIdentConnexion) const
{
    TypeClientIP cle;
    cle.IdentConnexionParent = aIdentConnexion;
    std::vector<quint32> resultat;
    // The key sets only the parent, so the comparison must stop there, which the true asks for;
    // IdentConnexion is still 0 in cle.
    for (quint32 n : FParParent->ListerNumerosEgaux(cle, true)) {
        const TypeClientIP *c = Article(n);
        // A direct connection is its own parent and is left out: for connection 5 with
        // sub-connections 8 and 9, three records match and two are returned.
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
    // The cast only fits the field's type; the index compares the address and does not follow it.
    cle.Socket = const_cast<QTcpSocket *>(aSocket);
    return FParSocket->Chercher(cle);
}
