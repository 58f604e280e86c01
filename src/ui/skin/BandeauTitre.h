#pragma once
// Title band: a gradient band in the skin's band colours with a title on the left; other
// widgets (the band buttons) are placed on it by its owner.
#include <QWidget>

class QHBoxLayout;
class QLabel;

class TBandeauTitre : public QWidget
{
    Q_OBJECT

public:
    explicit TBandeauTitre(QWidget *aParent = nullptr);

    QLabel *Titre() const { return FTitre; }
    // The band's row: the title, a stretch, then what the owner adds on the right.
    QHBoxLayout *Disposition() const { return FDisposition; }
    void DefinirTitre(const QString &aTitre);
    // The title's point size (a band of buttons wants a large title, a page title a
    // smaller one).
    void DefinirTaillePolice(int aPoints);

protected:
    void paintEvent(QPaintEvent *aEvenement) override;

private:
    QLabel *FTitre;
    QHBoxLayout *FDisposition;
};
