#pragma once
// Rounded skinned panel: a border with rounded corners around its children, in the
// skin's border colour (or a colour of its own).
#include <QColor>
#include <QWidget>

class TPanelArrondi : public QWidget
{
    Q_OBJECT

public:
    explicit TPanelArrondi(QWidget *aParent = nullptr);

    void DefinirRayon(int aRayon);
    // An invalid colour goes back to the skin's border colour.
    void DefinirCouleurBordure(const QColor &aCouleur);
    void DefinirCouleurFond(const QColor &aCouleur);
    QColor CouleurBordure() const;

protected:
    void paintEvent(QPaintEvent *aEvenement) override;

private:
    int FRayon = 8;
    QColor FBordure;
    QColor FFond;
};
