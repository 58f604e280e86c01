#pragma once
// Table of the connections of a TCP server, with the lookups that the transport and the
// session layer use.
#include "core/Xi.h"
#include "transport/AttentesLogin.h"
#include "transport/Type_ClientIP.h"

#include <vector>

// How many logged-in connections are in a long treatment, kept as the records change, so
// that the server's own state is known without a scan of the table.
class TCompteTraitementsLongs : public THookXi<TypeClientIP>
{
public:
    static bool Compte(const TypeClientIP &aClient)
    {
        return StatutAccorde(aClient.Statut) && aClient.TraitementLongEnCours;
    }
    int Nombre() const { return FNombre; }

    void ApresInsertion(quint32, const TypeClientIP &aClient) override
    {
        FNombre += Compte(aClient);
    }
    void ApresModification(quint32, const TypeClientIP &aAncien,
                           const TypeClientIP &aNouveau) override
    {
        FNombre += int(Compte(aNouveau)) - int(Compte(aAncien));
    }
    void ApresSuppression(quint32, const TypeClientIP &aClient) override
    {
        FNombre -= Compte(aClient);
    }

private:
    int FNombre = 0;
};

class TXiClientConnecte : public TXi<TypeClientIP>
{
public:
    TXiClientConnecte();

    // Record numbers (0 when none).
    quint32 ChercherParIdent(qint32 aIdentConnexion) const;
    quint32 ChercherParSocket(const QTcpSocket *aSocket) const;
    quint32 ChercherParAdresse(const TypeSockAddrIn &aAdresse) const;
    quint32 ChercherParIdentServeur(qint32 aIdentConnexionServeur) const;
    // The record itself, read in place (nullptr when none); valid until the table changes.
    const TypeClientIP *ClientParIdent(qint32 aIdentConnexion) const;
    const TypeClientIP *ClientParIdentServeur(qint32 aIdentConnexionServeur) const;
    // Sub-connections whose parent is aIdentConnexion (the connection itself excluded).
    std::vector<quint32> Enfants(qint32 aIdentConnexion) const;
    // The direct connections that have not logged in, kept as the records change.
    const TAttentesLogin &AttentesLogin() const { return FAttentesLogin; }
    TAttentesLogin &AttentesLogin() { return FAttentesLogin; }
    // Logged-in connections in a long treatment.
    int NombreTraitementsLongs() const { return FTraitementsLongs.Nombre(); }

private:
    TAttentesLogin FAttentesLogin;
    TCompteTraitementsLongs FTraitementsLongs;
    TIndexComparaison<TypeClientIP> *FParIdent;
    TIndexComparaison<TypeClientIP> *FParUtilisateur;
    TIndexComparaison<TypeClientIP> *FParSocket;
    TIndexComparaison<TypeClientIP> *FParIdentServeur;
    TIndexComparaison<TypeClientIP> *FParParent;
    TIndexComparaison<TypeClientIP> *FParAdresse;
    TIndexComparaison<TypeClientIP> *FParGenreProfil;
};

// Table of the clients to contact, looked up by socket.
class TXiClientAContacter : public TXi<TypeClientAContacter>
{
public:
    TXiClientAContacter();
    quint32 ChercherParSocket(const QTcpSocket *aSocket) const;

private:
    TIndexComparaison<TypeClientAContacter> *FParSocket;
};
