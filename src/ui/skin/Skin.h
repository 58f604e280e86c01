#pragma once
// The skin: named colour sets and the one application style sheet built from the current
// set. Every skinned widget reads its colours here, so that changing the set repaints the
// whole program the same way.
#include <QColor>
#include <QString>

class QApplication;

struct TJeuCouleurs {
    QString Nom;
    QColor Fond;         // window background
    QColor Panneau;      // skinned panels
    QColor Bandeau;      // title band, top of its gradient
    QColor BandeauBas;   // title band, bottom of its gradient
    QColor TexteBandeau; // captions on the band
    QColor TexteCourant; // caption of the current band button
    QColor Bordure;      // panel borders
    QColor Texte;        // ordinary text
    QColor Sombre;       // the relay's dark colour ("in service")
    QColor Clair;        // the relay's light colour ("stopped")
    QColor EnTeteListe;  // list header rows
    QColor Selection;    // selected list rows
    QColor MoyenneListe; // the list's medium colour (progress bars)
};

namespace skin
{

// The colour set of the relay (the only one the relay uses).
const TJeuCouleurs &JeuRelais();
// The set in use and its replacement (a set change restyles the application if one exists).
const TJeuCouleurs &Couleurs();
void DefinirCouleurs(const TJeuCouleurs &aJeu);

// The application style sheet for a colour set.
QString FeuilleDeStyle(const TJeuCouleurs &aJeu);
// Sets the style sheet of the current set on the application.
void Appliquer(QApplication &aApplication);

} // namespace skin
