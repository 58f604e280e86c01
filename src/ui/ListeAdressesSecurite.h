#pragma once
// One address list of the security settings page: the ranges of one category ("De", "A"),
// then an empty row where a new range is typed: the start first, then the end, which opens
// with the start so that accepting it lists a single address. The Delete key removes the
// selected ranges. Every change goes to the shared settings and is reported at once.
#include "security/SaisieParametresSecurite.h"
#include "ui/skin/ListeSkin.h"

#include <QColor>
#include <functional>

class TModeleListeAdresses;

class TListeAdressesSecurite : public TListeSkin
{
    Q_OBJECT

public:
    static constexpr int ColonneDe = 0;
    static constexpr int ColonneA = 1;
    static constexpr int LongueurMaxAdresse = 15;

    TListeAdressesSecurite(TSaisieParametresSecurite &aSaisie,
                           TypeParametreSecuriteClientServeur aCategorie,
                           QWidget *aParent = nullptr);

    TypeParametreSecuriteClientServeur Categorie() const { return FCategorie; }
    // Shows another category's ranges (the controlled list follows the management mode).
    void DefinirCategorie(TypeParametreSecuriteClientServeur aCategorie);
    void DefinirCouleur(const QColor &aCouleur);
    QColor Couleur() const { return FCouleur; }
    // Reads the ranges again from the settings.
    void Reconstruire();

    // The new row's cells as their editors hand them in. An invalid address shows
    // "Adresse invalide" and clears the pending start.
    bool ValiderDebut(const QString &aTexte);
    bool ValiderFin(const QString &aTexte);
    const QString &DebutEnAttente() const { return FDebutEnAttente; }
    // Removes the range shown on that row (the new row is not a range).
    void SupprimerLigne(int aLigne);

    // A range was added or removed.
    std::function<void()> SurChangement;

private:
    void Editer(int aLigne);
    void SupprimerSelection();
    bool Refuser();

    TSaisieParametresSecurite &FSaisie;
    TypeParametreSecuriteClientServeur FCategorie;
    TModeleListeAdresses *FModele;
    QColor FCouleur;
    QString FDebutEnAttente;

    friend class TModeleListeAdresses;
};
