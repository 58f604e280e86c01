#pragma once
// Checks the #include lines of a source tree against the layer table: a file of folder F
// may include headers of F and of the folders F builds on, directly or through others.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace couches
{

// Folder -> the folders it builds on directly, as cmake/couches.txt lists them.
using TableCouches = std::map<std::string, std::vector<std::string>>;

// Reads the table; lines are "folder: below below ...", '#' starts a comment.
TableCouches LireTable(const std::filesystem::path &aFichier);

// Every folder aDossier may include: itself and all it builds on, transitively.
std::set<std::string> DossiersAccessibles(const TableCouches &aTable, const std::string &aDossier);

// One include that breaks the layering, or a folder the table does not know.
struct Infraction {
    std::string Fichier; // relative to the root
    int Ligne = 0;       // 0 when the whole file's folder is unknown
    std::string Message;
};

// Checks every .h/.cpp under <aRacine>/src/<folder>/ and <aRacine>/app/ (folder "app").
std::vector<Infraction> Verifier(const std::filesystem::path &aRacine, const TableCouches &aTable);

} // namespace couches
