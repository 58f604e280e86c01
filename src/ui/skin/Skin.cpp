/*
 * Holds the current colour set and turns it into the application's style sheet. DefinirCouleurs
 * replaces the set and, if a QApplication exists, has Appliquer rebuild the sheet from it; a set
 * chosen earlier needs an explicit call to Appliquer once the application is there. Code that
 * paints by hand reads Couleurs directly, so it shares the one set with the sheet.
 */
#include "ui/skin/Skin.h"

#include <QApplication>

namespace skin
{

namespace
{

// The static is a copy made on first use, so replacing the current set leaves JeuRelais unchanged.
TJeuCouleurs &JeuCourant()
{
    static TJeuCouleurs jeu = JeuRelais();
    return jeu;
}

QString Nom(const QColor &aCouleur)
{
    // Gives the #rrggbb form, such as #f4f7fb for the first colour below; any transparency is
    // dropped.
    return aCouleur.name(QColor::HexRgb);
}

} // namespace

const TJeuCouleurs &JeuRelais()
{
    // The values are matched to the fields of TJeuCouleurs by position alone, so a field added or
    // moved there must be added or moved here too.
    static const TJeuCouleurs jeu{
        QStringLiteral("Relais"), QColor(0xF4, 0xF7, 0xFB), // Fond
        QColor(0xE6, 0xEC, 0xF4),                           // Panneau
        QColor(0x2D, 0x55, 0x86),                           // Bandeau
        QColor(0x1F, 0x3A, 0x5F),                           // BandeauBas
        QColor(0xFF, 0xFF, 0xFF),                           // TexteBandeau
        QColor(0xFF, 0xD5, 0x4F),                           // TexteCourant
        QColor(0xB8, 0xC7, 0xDA),                           // Bordure
        QColor(0x1E, 0x27, 0x33),                           // Texte
        QColor(0x1F, 0x3A, 0x5F),                           // Sombre
        QColor(0x8A, 0x9B, 0xB0),                           // Clair
        QColor(0xD5, 0xDF, 0xEB),                           // EnTeteListe
        QColor(0xC9, 0xDB, 0xF2),                           // Selection
        QColor(0x5B, 0x8F, 0xCC),                           // MoyenneListe
    };
    return jeu;
}

const TJeuCouleurs &Couleurs()
{
    return JeuCourant();
}

void DefinirCouleurs(const TJeuCouleurs &aJeu)
{
    // Assigned first, since Appliquer reads the set back through Couleurs.
    JeuCourant() = aJeu;
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Appliquer(*application);
}

// The first arg call fills %1 to %9 and the second %10 to %12. Values go to the lowest numbers
// present in the sheet, not to fixed ones: if %3 no longer appeared, the border colour would land
// on %4 and the rest would shift. Keep each number in use and the lists in the same order.
QString FeuilleDeStyle(const TJeuCouleurs &c)
{
    // Widgets are selected by their class names; the few that share a class are told apart
    // by a dynamic property.
    return QStringLiteral(R"(
QMainWindow, QDialog { background: %1; }
QWidget { color: %2; }
QMenuBar { background: %1; border-bottom: 1px solid %3; }
QMenuBar::item:selected, QMenu::item:selected { background: %4; color: %2; }
QMenu { background: #ffffff; border: 1px solid %3; }
QMenu::item:disabled { color: %5; }
TPanelSkin { background: %6; border: 1px solid %3; }
TPanelSkin[sansBordure="true"] { border: none; }
TBoutonSkin {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8);
    color: %9; border: 1px solid %8; border-radius: 4px; padding: 5px 16px; font-weight: bold;
}
TBoutonSkin:hover { background: %7; }
TBoutonSkin:pressed { background: %8; }
TBoutonSkin:disabled { background: %3; border-color: %3; color: %1; }
TBoutonSkin:default { border: 2px solid %10; }
TPanelValeur {
    background: #ffffff; border: 1px solid %3; border-radius: 3px; padding: 2px 8px;
    font-weight: bold;
}
TPanelValeur:disabled { background: %1; color: %5; }
TListeSkin {
    background: #ffffff; alternate-background-color: %1; border: 1px solid %3;
    selection-background-color: %4; selection-color: %2; gridline-color: %6;
}
TEnTeteDouble { background: %11; border: none; }
QToolTip { background: #ffffe8; color: %2; border: 1px solid %3; }
QProgressBar { border: 1px solid %3; border-radius: 3px; background: #ffffff; height: 14px; }
QProgressBar::chunk { background: %12; }
)")
        .arg(Nom(c.Fond), Nom(c.Texte), Nom(c.Bordure), Nom(c.Selection), Nom(c.Clair),
             Nom(c.Panneau), Nom(c.Bandeau), Nom(c.BandeauBas), Nom(c.TexteBandeau))
        .arg(Nom(c.TexteCourant), Nom(c.EnTeteListe), Nom(c.MoyenneListe));
}

void Appliquer(QApplication &aApplication)
{
    aApplication.setStyleSheet(FeuilleDeStyle(Couleurs()));
}

} // namespace skin
