#pragma once
// Skinned value panel: a framed value that the user clicks to change it. It reports the
// press (before anything else happens, so that an entry in progress elsewhere can end) and
// the click.
#include <QLabel>

class TPanelValeur : public QLabel
{
    Q_OBJECT

public:
    explicit TPanelValeur(QWidget *aParent = nullptr);

signals:
    void Presse();
    void Clique();

protected:
    void mousePressEvent(QMouseEvent *aEvenement) override;
    void mouseReleaseEvent(QMouseEvent *aEvenement) override;
};
