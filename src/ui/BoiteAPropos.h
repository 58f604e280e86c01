#pragma once
// The About box: the program's picture, its name, its version (as titles show it and as
// numbers) and its copyright line, with one button that closes it.
#include <QDialog>

class QLabel;
class TBoutonSkin;

class TBoiteAPropos : public QDialog
{
    Q_OBJECT

public:
    TBoiteAPropos(const QString &aNom, const QString &aVersion, const QString &aCopyright,
                  QWidget *aParent = nullptr);

    QLabel *LabelNom() const { return FNom; }
    QLabel *LabelVersion() const { return FVersion; }
    QLabel *LabelCopyright() const { return FCopyright; }

private:
    QLabel *FNom;
    QLabel *FVersion;
    QLabel *FCopyright;
};

#include <memory>

namespace ui
{
// The box of the program, from the application-information service.
std::unique_ptr<TBoiteAPropos> CreerBoiteAPropos(QWidget *aParent = nullptr);
// The same, shown modally.
void AfficherBoiteAPropos(QWidget *aParent = nullptr);
} // namespace ui
