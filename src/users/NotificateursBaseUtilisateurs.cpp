/*
 * Holds one handler list per table, created on first use and indexed by the enum's value.
 */
#include "users/NotificateursBaseUtilisateurs.h"

#include <array>

TListeNotificateursBaseUtilisateurs &
TNotificateursBaseUtilisateurs::Liste(TypeTableBaseUtilisateurs aTable)
{
    static std::array<TListeNotificateursBaseUtilisateurs, 4> listes;
    return listes[static_cast<std::size_t>(aTable)];
}
