/*
 * Turns the application's input events into calls of SurActivite. The constructor hooks the object
 * onto the application; while a callback is set, eventFilter asks EstActivite about each event it
 * sees, then passes the event on unfiltered. The last pointer position, kept between events, tells
 * a real move from a repeated one.
 */
#include "platform/FiltreActivite.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>

namespace platform
{

namespace
{
bool ApplicationActive()
{
    // Without a window system (QCoreApplication) there is no pointer to rest anywhere.
    return !qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}
} // namespace

TFiltreActiviteUtilisateur::TFiltreActiviteUtilisateur()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

TFiltreActiviteUtilisateur::~TFiltreActiviteUtilisateur()
{
    // The application may already be gone by now, so it is looked up again rather than remembered.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TFiltreActiviteUtilisateur::EstActivite(const QEvent *aEvenement)
{
    switch (aEvenement->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A click records its position too, so a move event repeated at that same point afterwards
        // does not count.
        FDernierePosition = static_cast<const QMouseEvent *>(aEvenement)->globalPosition();
        return true;
    case QEvent::MouseMove: {
        const QPointF position = static_cast<const QMouseEvent *>(aEvenement)->globalPosition();
        if (!ApplicationActive() || position == FDernierePosition)
            return false;
        FDernierePosition = position;
        return true;
    }
    default:
        return false;
    }
}

bool TFiltreActiviteUtilisateur::eventFilter(QObject *aObjet, QEvent *aEvenement)
{
    if (SurActivite && EstActivite(aEvenement))
        SurActivite();
    return QObject::eventFilter(aObjet, aEvenement);
}

} // namespace platform
