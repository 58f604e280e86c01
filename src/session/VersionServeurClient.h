#pragma once
// Whether the main server's version suits this program: the same first three numbers
// (major, minor, release); the build number may differ. A server version of fewer than four
// numbers is not a complete server version and is refused.
#include "shell/Type_Version.h"

bool VersionServeurCompatible(const TypeVersion &aVersionPropre,
                              const TypeVersion &aVersionServeur);

// The program's own version as the application-information service publishes it; false when
// no such service is published.
bool LireVersionPropre(TypeVersion &aVersion);
