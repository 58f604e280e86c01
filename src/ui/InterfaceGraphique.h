#pragma once
// The window program's side of the platform: whether real windows can be shown, and
// switching the program to them (skin, message boxes).
#include "session/I_Progression.h"

#include <QString>

namespace ui
{

// True when the program has a display to draw on (not Qt's off-screen platform, not
// running as a service).
bool EcranDisponible();

// The skin's style sheet on the application, the skinned message boxes behind the
// platform's interface, and windows that may all be hidden at times without ending the
// program (the connection sequence hides and shows them).
void InstallerInterfaceGraphique();
// Back to the headless message boxes.
void RetirerInterfaceGraphique();

// A patience window for a wait, with its text.
IProgressionPtr CreerProgressionPatience(const QString &aTexte);

} // namespace ui
