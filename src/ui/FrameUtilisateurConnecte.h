#pragma once
// The connected-users list frame: the skinned list over its display model, refilled from
// the action whenever the session's connections change (changes that come together cause
// one refill), with the disconnection of the selected rows, its context menu and the
// expanding and collapsing of relay rows (the list's edit gesture).
#include "ui/I_ActionAffichageUtilisateurConnecte.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QMenu;
class TListeSkin;
class TModeleUtilisateursConnectes;
struct TypeAffUtilisateurConnecte;

class TFrameUtilisateurConnecte : public QWidget, public IVueUtilisateursConnectes
{
    Q_OBJECT

public:
    TFrameUtilisateurConnecte(std::shared_ptr<IActionAffichageUtilisateurConnecte> aAction,
                              QWidget *aParent = nullptr);
    ~TFrameUtilisateurConnecte() override;

    // Asks for a refill (done once the current event is handled).
    void Rafraichir() override;
    // Refills now, keeping the selected connections selected.
    void RafraichirMaintenant();

    TListeSkin *Liste() const { return FListe; }
    TModeleUtilisateursConnectes *Modele() const { return FModele; }

    // Whether a row can be disconnected from here.
    bool PeutDeconnecter(const TypeAffUtilisateurConnecte &aLigne) const;
    // The delete gesture and the menu item: asks, then disconnects the selected rows.
    void DeconnecterSelection();
    // The context menu's items for the current selection.
    void RemplirMenu(QMenu &aMenu);
    // The edit gesture on a line.
    void Modifier(int aLigne);

private:
    QList<quint32> IdentsSelectionnes() const;
    void Selectionner(const QList<quint32> &aIdents);
    QString QuestionDeconnexion(const QList<int> &aLignes) const;

    std::shared_ptr<IActionAffichageUtilisateurConnecte> FAction;
    TListeSkin *FListe;
    TModeleUtilisateursConnectes *FModele;
    QTimer FRafraichissement;
    QTimer FDurees;
};
