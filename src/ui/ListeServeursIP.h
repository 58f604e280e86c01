#pragma once
// The address list of the client window: the in-establishment entries of the known-servers
// table in key order ("Adresse IP ou domaine", "Port TCP", "Désignation du serveur"), then
// the creation row "Nouveau" where a server is typed in place: its address, then its port
// (opened with the client's TCP port), then its designation, which adds the entry. A cell of
// an existing row is changed in place; the Delete key removes the selected entries. An
// address and port already listed (in any case of letters) are refused with a beep and a
// message. Every change is reported through SurChangement.
#include "settings/Type_ServeursIP.h"
#include "ui/skin/ListeSkin.h"

#include <functional>
#include <vector>

class TModeleServeursIP;

class TListeServeursIP : public TListeSkin
{
    Q_OBJECT

public:
    enum Colonne { ColonneAdresse, ColonnePort, ColonneDesignation, NombreColonnes };
    static constexpr int LongueurMaxAdresse = 60;
    static constexpr int LongueurMaxDesignation = 50;

    explicit TListeServeursIP(QWidget *aParent = nullptr);

    // Reads the table again (the selection is the caller's to restore).
    void Reconstruire();
    // Rows of the entries (the creation row comes after them).
    int NombreServeurs() const;
    int LigneNouvelle() const { return NombreServeurs(); }
    // The table's article number of a row (0 for the creation row), and the row of one.
    quint32 Numero(int aLigne) const;
    int Ligne(quint32 aNumero) const;
    // Selects exactly that row (-1: none).
    void SelectionnerLigne(int aLigne);

    // A cell as its editor hands it in; false refuses the text (the editor's message shown).
    bool ValiderCellule(int aLigne, int aColonne, const QString &aTexte);
    // Removes the entry shown on that row.
    void SupprimerLigne(int aLigne);
    const TypeServeursIP &EnAttente() const { return FEnAttente; }
    // Hands in and closes an open cell editor; true when one was open.
    bool TerminerEdition();
    bool EnEdition() const { return state() == QAbstractItemView::EditingState; }

    // The client's TCP port, that a new entry starts with.
    std::function<QString()> PortTcpParDefaut;
    // An entry was added, changed (aNumero: its article) or removed (0).
    std::function<void(quint32 aNumero)> SurChangement;

private:
    void Editer(int aLigne);
    void EditerPlusTard(int aColonne);
    bool Refuser();
    bool ExisteDeja(const QString &aAdresse, const QString &aPort, quint32 aSauf) const;
    bool ValiderLigne(int aLigne, int aColonne, const QString &aTexte);
    bool ValiderNouvelle(int aColonne, const QString &aTexte);
    bool ValiderExistante(int aLigne, int aColonne, const QString &aTexte);
    void SupprimerSelection();

    TModeleServeursIP *FModele;
    TypeServeursIP FEnAttente;
    // The creation row's address was accepted: its port and designation follow.
    bool FAdresseEnAttente = false;
    // A message box shown while a cell is checked takes the focus from its editor, which
    // hands the same text in again: that second one is ignored.
    bool FValidationEnCours = false;

    friend class TModeleServeursIP;
};

// Text of a cell: spaces and control characters removed at both ends, cut to aLongueur.
QString NettoyerSaisie(const QString &aTexte, int aLongueur);
