/*
 * Turns the layer table into a map, then compares the quoted includes of the source files with
 * what their layer may reach. Verifier walks the folders and hands each source file to
 * VerifierFichier, which works out the reachable set and appends its findings to a shared list.
 * Both the including and the included side pass through Couche, so a nested folder is judged the
 * same way on each. The list is sorted at the end because directory iteration has no fixed order.
 */
#include "VerificationCouches.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace couches
{

TableCouches LireTable(const fs::path &aFichier)
{
    TableCouches table;
    std::ifstream flux(aFichier);
    std::string ligne;
    while (std::getline(flux, ligne)) {
        // The comment is cut before the colon is sought, so "# comment: a b" makes no entry.
        ligne = ligne.substr(0, ligne.find('#'));
        const auto deuxPoints = ligne.find(':');
        if (deuxPoints == std::string::npos)
            continue;
        std::istringstream dessous(ligne.substr(deuxPoints + 1));
        // Creates the entry even when nothing follows the colon: "platform:" is then a known
        // folder with an empty list. A folder named twice gathers both lists.
        std::vector<std::string> &liste = table[ligne.substr(0, deuxPoints)];
        for (std::string dossier; dessous >> dossier;)
            liste.push_back(dossier);
    }
    return table;
}

std::set<std::string> DossiersAccessibles(const TableCouches &aTable, const std::string &aDossier)
{
    std::set<std::string> vus;
    std::vector<std::string> aVoir{aDossier};
    while (!aVoir.empty()) {
        const std::string dossier = aVoir.back();
        aVoir.pop_back();
        // Skipping folders already seen makes the walk end even if the table holds a cycle.
        if (!vus.insert(dossier).second)
            continue;
        if (const auto it = aTable.find(dossier); it != aTable.end())
            aVoir.insert(aVoir.end(), it->second.begin(), it->second.end());
    }
    return vus;
}

namespace
{

bool EstSource(const fs::path &aChemin)
{
    return aChemin.extension() == ".h" || aChemin.extension() == ".cpp";
}

// A folder nested in another is a layer of its own when the table names it (ui/skin).
std::string Couche(const TableCouches &aTable, const std::string &aDossier,
                   const std::string &aSousDossier)
{
    return !aSousDossier.empty() && aTable.count(aSousDossier) ? aSousDossier : aDossier;
}

void VerifierFichier(const fs::path &aRacine, const fs::path &aFichier, const std::string &aDossier,
                     const TableCouches &aTable, std::vector<Infraction> &aInfractions)
{
    // Needs a quoted path with a folder: "ui/skin/B.h" gives ui and skin, "ui/B.h" gives ui and an
    // empty second group, and "B.h" or <QString> do not match.
    static const std::regex inclusion(R"(^\s*#\s*include\s*"([A-Za-z_]+)/(?:([A-Za-z_]+)/)?)");
    const std::string relatif = fs::relative(aFichier, aRacine).generic_string();
    const std::set<std::string> permis = DossiersAccessibles(aTable, aDossier);
    std::ifstream flux(aFichier);
    std::string ligne;
    for (int numero = 1; std::getline(flux, ligne); ++numero) {
        std::smatch m;
        if (!std::regex_search(ligne, m, inclusion))
            continue;
        const std::string inclus = Couche(aTable, m[1], m[2]);
        // Folders unknown to the table are passed over here, as they may belong to a library.
        if (!aTable.count(inclus) || permis.count(inclus))
            continue;
        aInfractions.push_back(
            {relatif, numero,
             aDossier + " includes " + inclus + ", which it does not build on: " + ligne});
    }
}

} // namespace

std::vector<Infraction> Verifier(const fs::path &aRacine, const TableCouches &aTable)
{
    std::vector<Infraction> infractions;
    auto verifierDossier = [&](const fs::path &aChemin, const std::string &aDossier) {
        if (!aTable.count(aDossier)) {
            infractions.push_back({fs::relative(aChemin, aRacine).generic_string(), 0,
                                   "folder " + aDossier + " is missing from the layer table"});
            return;
        }
        for (const auto &entree : fs::recursive_directory_iterator(aChemin)) {
            if (!entree.is_regular_file() || !EstSource(entree.path()))
                continue;
            const fs::path relatif = fs::relative(entree.path().parent_path(), aChemin);
            // Only the first folder below counts: a file in src/ui/skin/x yields "skin", one
            // directly in src/ui yields nothing.
            const std::string sousDossier =
                relatif.empty() || relatif == "." ? "" : relatif.begin()->string();
            VerifierFichier(aRacine, entree.path(), Couche(aTable, aDossier, sousDossier), aTable,
                            infractions);
        }
    };
    // Either tree may be absent, and files lying directly in src are not examined.
    if (fs::is_directory(aRacine / "src"))
        for (const auto &entree : fs::directory_iterator(aRacine / "src"))
            if (entree.is_directory())
                verifierDossier(entree.path(), entree.path().filename().string());
    if (fs::is_directory(aRacine / "app"))
        verifierDossier(aRacine / "app", "app");
    std::sort(infractions.begin(), infractions.end(), [](const auto &a, const auto &b) {
        return std::tie(a.Fichier, a.Ligne) < std::tie(b.Fichier, b.Ligne);
    });
    return infractions;
}

} // namespace couches
