#pragma once
// Keyboard and mouse activity of the whole application, seen by one application-wide event
// filter (no hook per window). A mouse move counts only while the application is active and
// when the pointer has really moved, so that a pointer resting over the window, or events
// replayed by the window system, never keep the program awake.
#include <QObject>
#include <QPointF>
#include <functional>

namespace platform
{

class TFiltreActiviteUtilisateur : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the application (nothing is seen without one).
    TFiltreActiviteUtilisateur();
    ~TFiltreActiviteUtilisateur() override;

    // Called on each event that counts as activity.
    std::function<void()> SurActivite;

    // Whether the event counts as the user's activity (the last pointer position is
    // recorded as a side effect).
    bool EstActivite(const QEvent *aEvenement);

protected:
    bool eventFilter(QObject *aObjet, QEvent *aEvenement) override;

private:
    QPointF FDernierePosition{-1e9, -1e9};
};

} // namespace platform
