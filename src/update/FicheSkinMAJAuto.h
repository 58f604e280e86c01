#pragma once
// The update window, in plain Qt widgets (labels, check box, gauge, push buttons) that the
// skin kit can later restyle: it draws its controller's state and hands its controls' events
// to the controller, which decides everything.
#include "update/I_FicheMAJAuto.h"

#include <QDialog>
#include <QLabel>

class QCheckBox;
class QProgressBar;
class QPushButton;
class TControleurMAJAuto;

// The detail link: underlined while the pointer is over it; a release of the mouse on it
// asks the controller to open the address.
class TLienMAJAuto : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Relache();

protected:
    void enterEvent(QEnterEvent *aEvenement) override;
    void leaveEvent(QEvent *aEvenement) override;
    void mouseReleaseEvent(QMouseEvent *aEvenement) override;

private:
    void Souligner(bool aSouligne);
};

class TFicheSkinMAJAuto : public QDialog, public IFicheMAJAuto
{
    Q_OBJECT
public:
    explicit TFicheSkinMAJAuto(TControleurMAJAuto &aControleur, QWidget *aParent = nullptr);

    // Shown modally until the controller closes it; true with acceptance.
    bool AfficherModal() override;

    // How the update makes this window; empty without a display (service, server), where no
    // window can be shown and so no update is attempted.
    static TFabriqueFicheMAJAuto Fabrique();

    // The controls, for the tests.
    QLabel *LabelVersion() const { return FVersion; }
    QLabel *LabelDate() const { return FDate; }
    TLienMAJAuto *Lien() const { return FLien; }
    QCheckBox *CaseAlerte() const { return FAlerte; }
    QLabel *LabelAide() const { return FAide; }
    QLabel *LabelProgression() const { return FProgression; }
    QProgressBar *Jauge() const { return FJauge; }
    QPushButton *BoutonPrincipal() const { return FBoutonPrincipal; }
    QPushButton *BoutonSecondaire() const { return FBoutonSecondaire; }

public slots:
    // Escape and the window's close box: the second button's action (close, or cancel).
    void reject() override;

private:
    void Actualiser();

    TControleurMAJAuto &FControleur;
    QLabel *FVersion;
    QLabel *FDate;
    TLienMAJAuto *FLien;
    QCheckBox *FAlerte;
    QLabel *FAide;
    QLabel *FProgression;
    QProgressBar *FJauge;
    QPushButton *FBoutonPrincipal;
    QPushButton *FBoutonSecondaire;
};
