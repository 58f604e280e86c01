#pragma once
// The connected-users view's display model: a record table of rows with its two indexes.
// The display index holds the shown rows, newest protocol first, each carried connection
// right after the connection carrying it; the carrier index finds the rows a relay carries.
#include "core/Xi.h"
#include "ui/Type_AffUtilisateurConnecte.h"

class TAffichageListeUtilisateurConnecte : public TXi<TypeAffUtilisateurConnecte>
{
public:
    TAffichageListeUtilisateurConnecte();

    // Shown rows: how many, and the record number of the row at a 0-based position.
    int NombreAffiches() const { return int(FAffichage->Nombre()); }
    quint32 NumeroAffiche(int aLigne) const { return FAffichage->ParRang(std::size_t(aLigne) + 1); }
    // 0-based position of a record among the shown rows; -1 when hidden or missing.
    int LigneAffichee(quint32 aNumero) const;

    // Rows that aIdentRelais carries (itself excluded), shown or not.
    std::vector<quint32> Portees(quint32 aIdentRelais) const;
    int NombrePortees(quint32 aIdentRelais) const { return int(Portees(aIdentRelais).size()); }

    // Toggles a relay row's Deploye and shows or hides the rows it carries accordingly;
    // false (and nothing changed) for any other row.
    bool BasculerDeploiement(quint32 aNumero);

    // The server session's consultation mode, read at each filling.
    bool Consultation() const { return FConsultation; }
    void DefinirConsultation(bool aConsultation) { FConsultation = aConsultation; }

private:
    TIndexComparaison<TypeAffUtilisateurConnecte> *FAffichage;
    TIndexComparaison<TypeAffUtilisateurConnecte> *FParParent;
    bool FConsultation = false;
};
