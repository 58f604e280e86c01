/*
 * Decides whether real windows are possible and switches the message boxes between their skinned
 * and headless forms.
 */
#include "ui/InterfaceGraphique.h"

#include "platform/I_BoiteMessage.h"
#include "shell/ServiceNTOrvane.h"
#include "ui/ProgressionPatience.h"
#include "ui/skin/BoiteMessageSkin.h"
#include "ui/skin/Skin.h"

#include <QApplication>

namespace ui
{

bool EcranDisponible()
{
    // The cast gives null for a missing or non-widget application, so the platform name is only
    // compared once a widget application exists.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal") &&
           !TServiceNTOrvane::Instance().EstLance();
}

void InstallerInterfaceGraphique()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    skin::Appliquer(*application);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallerBoiteMessage(std::make_shared<TBoiteMessageSkin>());
}

void RetirerInterfaceGraphique()
{
    // Only the message boxes go back: the skin and the quit setting stay as installed.
    platform::InstallerBoiteMessage(nullptr);
}

IProgressionPtr CreerProgressionPatience(const QString &aTexte)
{
    return std::make_shared<TProgressionPatience>(aTexte);
}

} // namespace ui
