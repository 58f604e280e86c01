#pragma once
// File-backed key/value store standing in for the system registry.
//
// Two scopes, each one JSON file "registre.json" in its own folder:
//   machine scope:  set by DefinirDossierRegistre, else $ZEB_REGISTRE_MACHINE, else
//                   /etc/zebrelais when running as root or when that folder exists,
//                   else $XDG_CONFIG_HOME/zebrelais/machine (~/.config/zebrelais/machine);
//   user scope:     set by DefinirDossierRegistre, else $ZEB_REGISTRE_UTILISATEUR, else
//                   $XDG_CONFIG_HOME/zebrelais (~/.config/zebrelais).
// Keys are backslash-separated paths ("Software\Orvane\Traces"), names of keys and values
// compared without regard to case. Values are strings, 32-bit numbers or string lists. As in
// the system registry, a key is at most 512 levels deep and a key name at most 255
// characters long: a longer path is not created, and a store file holding one does not read.
// Registry views are accepted and ignored: there is one store per scope.
//
// Every operation reads the file afresh, so that two processes see each other's changes;
// every change rewrites the file through EcrireFichierAtomique, under a lock file, so that a
// crash or a failed write never leaves a half-written store; a change that cannot be saved
// (lock file or store not writable, disk full) is reported like any failed save.
//
// No operation raises: a failure returns false or the given default and sets the error
// state (Erreur, CodeErreur with the system registry's codes, MessageErreur); every
// operation first clears it.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace platform
{

enum class PorteeRegistre { Machine, Utilisateur };
enum class VueRegistre { Defaut, Registre32, Registre64 };
enum class GenreValeurRegistre { Aucune, Chaine, Entier32, MultiChaine };

// Error codes, those of the system registry.
inline constexpr qint32 ERREUR_REGISTRE_AUCUNE = 0;
inline constexpr qint32 ERREUR_REGISTRE_INTROUVABLE = 2;  // no such key or value
inline constexpr qint32 ERREUR_REGISTRE_ACCES_REFUSE = 5; // the file cannot be read or written
inline constexpr qint32 ERREUR_REGISTRE_DONNEES_INVALIDES = 13; // wrong kind, or unreadable file

// Folder of a scope's file. DefinirDossierRegistre with an empty folder goes back to the
// environment variable or the default.
QString DossierRegistre(PorteeRegistre portee);
void DefinirDossierRegistre(PorteeRegistre portee, const QString &dossier);
QString FichierRegistre(PorteeRegistre portee);

// The system's text for an error code.
QString TexteErreurRegistre(qint32 code);

class TRegistreStockage
{
public:
    explicit TRegistreStockage(PorteeRegistre portee, VueRegistre vue = VueRegistre::Defaut);

    PorteeRegistre Portee() const { return FPortee; }
    VueRegistre Vue() const { return FVue; }

    // ---- Keys ----
    bool CleExiste(const QString &chemin);
    // Checks that the key exists; with creer, creates it and its parents when missing.
    bool OuvrirCle(const QString &chemin, bool creer);
    // Deletes the key with its sub-keys and values (the root cannot be deleted).
    bool SupprimerCle(const QString &chemin);
    // Names of the direct sub-keys and of the values of a key, in the case they were
    // created with; empty with the error state when the key does not exist.
    QStringList SousCles(const QString &chemin);
    QStringList NomsValeurs(const QString &chemin);

    // ---- Values ----
    bool ValeurExiste(const QString &chemin, const QString &nom);
    GenreValeurRegistre GenreValeur(const QString &chemin, const QString &nom);

    QString LireChaine(const QString &chemin, const QString &nom,
                       const QString &defaut = QString());
    quint32 LireEntier32(const QString &chemin, const QString &nom, quint32 defaut = 0);
    QStringList LireMultiChaine(const QString &chemin, const QString &nom,
                                const QStringList &defaut = QStringList());

    // Writes create the key (and its parents) when missing and replace a value of any kind.
    bool EcrireChaine(const QString &chemin, const QString &nom, const QString &valeur);
    bool EcrireEntier32(const QString &chemin, const QString &nom, quint32 valeur);
    bool EcrireMultiChaine(const QString &chemin, const QString &nom, const QStringList &valeur);

    bool SupprimerValeur(const QString &chemin, const QString &nom);

    // ---- Error state of the last operation ----
    bool Erreur() const { return FCodeErreur != ERREUR_REGISTRE_AUCUNE; }
    qint32 CodeErreur() const { return FCodeErreur; }
    const QString &MessageErreur() const { return FMessageErreur; }

private:
    struct Contenu;
    bool Charger(Contenu &contenu);
    bool Modifier(const std::function<bool(Contenu &)> &modification);
    bool Echec(qint32 code);
    void Reussite();
    // Reads one value of the given kind; the default when it is missing or of another kind.
    template <class T, class Extraire>
    T LireDeGenre(const QString &chemin, const QString &nom, GenreValeurRegistre genre,
                  const T &defaut, Extraire extraire);

    PorteeRegistre FPortee;
    VueRegistre FVue;
    qint32 FCodeErreur = ERREUR_REGISTRE_AUCUNE;
    QString FMessageErreur;
};

} // namespace platform
