#pragma once
// Patience window: a small window over the program with a text and a gauge, shown while
// something is waited for. The gauge moves by itself (one step every 100 ms, starting
// over when full) until a position is given.
#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

class TFenetrePatience : public QDialog
{
    Q_OBJECT

public:
    explicit TFenetrePatience(const QString &aTexte = QString(), QWidget *aParent = nullptr);

    void DefinirTexte(const QString &aTexte);
    QString Texte() const;
    // A known progress (0 to 100) stops the gauge's own movement.
    void DefinirPosition(int aPourcentage);
    int Position() const;
    bool Anime() const { return FAnimation.isActive(); }

    // Shows the window with a moving gauge; hides it.
    void Demarrer();
    void Arreter();

private:
    void Avancer();

    QLabel *FTexte;
    QProgressBar *FJauge;
    QTimer FAnimation;
};
