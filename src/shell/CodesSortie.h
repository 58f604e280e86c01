#pragma once
// The program's exit status.
namespace codes_sortie
{

inline constexpr int Succes = 0;
// The command could not be carried out (installing or removing a service).
inline constexpr int Echec = 1;
// A parameter the command needs is missing.
inline constexpr int Utilisation = 2;

} // namespace codes_sortie
