#pragma once
// Flat image button of a title band: a picture above its caption, no frame. The current
// button of a group has a yellow caption, the others a white one.
#include <QAbstractButton>
#include <QPixmap>

class TBoutonImage : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TBoutonImage(QWidget *aParent = nullptr);

    // The picture is one of the skin's images (Images.h), drawn at aTaille pixels square.
    void DefinirImage(const QString &aNomImage, int aTaille = 32);
    const QString &NomImage() const { return FNomImage; }

    bool Courant() const { return FCourant; }
    void DefinirCourant(bool aCourant);
    // The caption's colour as drawn now.
    QColor CouleurLegende() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *aEvenement) override;
    void enterEvent(QEnterEvent *aEvenement) override;
    void leaveEvent(QEvent *aEvenement) override;

private:
    QString FNomImage;
    QPixmap FImage;
    int FTailleImage = 32;
    bool FCourant = false;
    bool FSurvol = false;
};
