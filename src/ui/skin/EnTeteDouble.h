#pragma once
// Header of a skinned list with one or two rows: the second row holds the column titles;
// the first, when bands are declared, a title over each band of columns. A column under no
// band has its title across both rows. Titles are bold.
#include <QHeaderView>
#include <QList>

class TEnTeteDouble : public QHeaderView
{
    Q_OBJECT

public:
    struct TBandeau {
        QString Texte;
        int PremiereColonne = 0;
        int DerniereColonne = 0;
    };

    explicit TEnTeteDouble(QWidget *aParent = nullptr);

    void DefinirBandeaux(const QList<TBandeau> &aBandeaux);
    const QList<TBandeau> &Bandeaux() const { return FBandeaux; }
    int NombreRangees() const { return FBandeaux.isEmpty() ? 1 : 2; }
    int HauteurRangee() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *aEvenement) override;
    void paintSection(QPainter *aPeintre, const QRect &aRect, int aColonne) const override;

private:
    bool SousBandeau(int aColonne) const;
    void DessinerCase(QPainter &aPeintre, const QRect &aRect, const QString &aTexte,
                      Qt::Alignment aAlignement) const;

    QList<TBandeau> FBandeaux;
};
