/*
 * Keeps a tree of keys and typed values in one JSON file per scope, in the manner of the Windows
 * registry. Each read or change works on a fresh Contenu: reads fill it through Charger, while
 * changes go through Modifier, which locks, loads, applies a function to the content and rewrites
 * the whole file only when that function succeeds. No content is kept between calls, so another
 * process's change is seen at the next one. Charger and Modifier first clear the last error; a
 * failure then leaves its code and text in the object.
 */
#include "platform/RegistreStockage.h"

#include "platform/Const_Plateforme.h"
#include "platform/EcritureAtomique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMap>
#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace platform
{

namespace
{

const QString NomFichier = QStringLiteral("registre.json");
const QString TypeChaine = QStringLiteral("REG_SZ");
const QString TypeEntier = QStringLiteral("REG_DWORD");
const QString TypeMulti = QStringLiteral("REG_MULTI_SZ");

std::mutex VerrouDossiers;
// Indexed by Rang and guarded by VerrouDossiers; an empty entry means that no folder was set.
QString DossiersDefinis[2];

int Rang(PorteeRegistre portee)
{
    return portee == PorteeRegistre::Machine ? 0 : 1;
}

QString DossierConfigurationUtilisateur()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
}

// "\Software\\Orvane\" and "Software\Orvane" name the same key.
QString NormaliserChemin(const QString &chemin)
{
    return chemin.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// Folded names serve as map keys, which makes look-ups ignore case; the spelling to show and save
// is kept apart, in Chemin and Nom.
QString Plier(const QString &nom)
{
    return nom.toCaseFolded();
}

// The system registry's own limits. Every key of the store is held under its whole path, so
// a deeper or longer path would cost its length again at each of its levels.
constexpr qsizetype LongueurMaxNomCle = 255;
constexpr qsizetype ProfondeurMaxCle = 512;

// The limits bear on the depth and on each name, not on the total length: 512 names of 255
// characters pass, while 513 names, or a single name of 256, do not.
bool CheminAdmis(const QStringList &noms)
{
    if (noms.size() > ProfondeurMaxCle)
        return false;
    for (const QString &nom : noms)
        if (nom.size() > LongueurMaxNomCle)
            return false;
    return true;
}

// Why a change could not take the store's lock; aErreur is the system's error number when
// the lock file could not be made (a full or read-only folder), else 0.
QString RaisonVerrou(const QLockFile &verrou, int aErreur)
{
    // LockFailedError means that another holder has the lock; the other errors mean that the lock
    // file itself could not be made.
    if (verrou.error() == QLockFile::LockFailedError)
        return Texte(ressources::PF_FichierVerrouille);
    return Texte(ressources::PF_VerrouImpossible)
        .replace(QLatin1String("%s"), TexteErreurSysteme(aErreur ? aErreur : EACCES));
}

} // namespace

// The first folder found wins: the one set by DefinirDossierRegistre, then the scope's environment
// variable, then the default. Nothing is remembered, so a change of any of them takes effect at
// the next call.
QString DossierRegistre(PorteeRegistre portee)
{
    {
        // Held for the table only; the returned string is copied before the lock is released.
        std::lock_guard<std::mutex> verrou(VerrouDossiers);
        if (!DossiersDefinis[Rang(portee)].isEmpty())
            return DossiersDefinis[Rang(portee)];
    }
    if (portee == PorteeRegistre::Machine) {
        const QString variable = qEnvironmentVariable("ZEB_REGISTRE_MACHINE");
        if (!variable.isEmpty())
            return variable;
        const QString systeme = QStringLiteral("/etc/zebrelais");
        // Root owns the system folder; other users read it when an administrator made it,
        // and otherwise keep their own machine scope so that the program still works.
        if (geteuid() == 0 || QFileInfo(systeme).isDir())
            return systeme;
        return DossierConfigurationUtilisateur() + QStringLiteral("/zebrelais/machine");
    }
    const QString variable = qEnvironmentVariable("ZEB_REGISTRE_UTILISATEUR");
    if (!variable.isEmpty())
        return variable;
    return DossierConfigurationUtilisateur() + QStringLiteral("/zebrelais");
}

// An empty dossier removes the setting and brings back the environment variable or the default.
void DefinirDossierRegistre(PorteeRegistre portee, const QString &dossier)
{
    std::lock_guard<std::mutex> verrou(VerrouDossiers);
    DossiersDefinis[Rang(portee)] = dossier;
}

QString FichierRegistre(PorteeRegistre portee)
{
    return QDir(DossierRegistre(portee)).filePath(NomFichier);
}

QString TexteErreurRegistre(qint32 code)
{
    switch (code) {
    case ERREUR_REGISTRE_AUCUNE:
        return QStringLiteral("L'opération a réussi.");
    case ERREUR_REGISTRE_INTROUVABLE:
        return QStringLiteral("Le fichier spécifié est introuvable.");
    case ERREUR_REGISTRE_ACCES_REFUSE:
        return QStringLiteral("Accès refusé.");
    case ERREUR_REGISTRE_DONNEES_INVALIDES:
        return QStringLiteral("Les données ne sont pas valides.");
    default:
        return QStringLiteral("Erreur %1.").arg(code);
    }
}

// ---- In-memory form of one store file ----

struct TRegistreStockage::Contenu {
    // Genre tells which of Chaine, Entier and Liste holds the data; the others stay at their
    // defaults.
    struct Valeur {
        QString Nom;
        GenreValeurRegistre Genre = GenreValeurRegistre::Aucune;
        QString Chaine;
        quint32 Entier = 0;
        QStringList Liste;
    };
    // Chemin is the path as spelled when the entry was created, and the one written to the file;
    // the entry's key in Cles is its folded form.
    struct Cle {
        QString Chemin;
        QMap<QString, Valeur> Valeurs; // by folded name
    };
    QMap<QString, Cle> Cles; // by folded path; the root ("") always exists

    Contenu() { Cles.insert(QString(), Cle{}); }

    // The pointer reaches into Cles, so a change made through it is part of what Ecrire saves.
    Cle *Trouver(const QString &chemin)
    {
        auto it = Cles.find(Plier(NormaliserChemin(chemin)));
        return it == Cles.end() ? nullptr : &it.value();
    }
    Valeur *TrouverValeur(const QString &chemin, const QString &nom)
    {
        Cle *cle = Trouver(chemin);
        if (!cle)
            return nullptr;
        auto it = cle->Valeurs.find(Plier(nom));
        return it == cle->Valeurs.end() ? nullptr : &it.value();
    }
    // Creates the key and its missing parents; answers the key, nullptr when its path is
    // beyond the registry's limits.
    Cle *Creer(const QString &chemin)
    {
        const QStringList noms = chemin.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (!CheminAdmis(noms))
            return nullptr;
        // An empty path has no names: the loop is skipped and the root is the answer.
        auto cle = Cles.find(QString());
        QString normal, plie;
        // For "Software\Orvane" the first pass looks up "software" and the second
        // "software\orvane", inserting what is missing, so no key is ever created without its
        // parents.
        for (const QString &nom : noms) {
            if (!normal.isEmpty()) {
                normal += QLatin1Char('\\');
                plie += QLatin1Char('\\');
            }
            normal += nom;
            plie += Plier(nom);
            cle = Cles.find(plie);
            if (cle == Cles.end())
                cle = Cles.insert(plie, Cle{normal, {}});
        }
        return &cle.value();
    }
    // The value aNom of the key, created with the key when missing (keeping the case of an
    // existing name); nullptr when the key's path is beyond the registry's limits.
    Valeur *ValeurAEcrire(const QString &chemin, const QString &nom)
    {
        Cle *cle = Creer(chemin);
        if (!cle)
            return nullptr;
        // A missing value is inserted blank, with the genre Aucune, until the caller fills it.
        Valeur &valeur = cle->Valeurs[Plier(nom)];
        // Writing "PORT" over an existing "Port" finds the same folded entry and leaves the name
        // as "Port".
        if (valeur.Nom.isEmpty())
            valeur.Nom = nom;
        return &valeur;
    }

    // Expects key paths, then value names, then a single member naming the type, as in
    // {"Software": {"Port": {"REG_DWORD": 80}}}. One entry that does not fit refuses the whole
    // file, because a later save would lose whatever had been skipped. After a refusal the content
    // may be partly filled and must not be used.
    bool Lire(const QByteArray &octets)
    {
        QJsonParseError erreur;
        const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
        if (erreur.error != QJsonParseError::NoError || !document.isObject())
            return false;
        const QJsonObject racine = document.object();
        for (auto cle = racine.begin(); cle != racine.end(); ++cle) {
            Cle *c = cle.value().isObject() ? Creer(cle.key()) : nullptr;
            if (!c)
                return false;
            const QJsonObject valeurs = cle.value().toObject();
            for (auto v = valeurs.begin(); v != valeurs.end(); ++v) {
                if (!v.value().isObject() || v.value().toObject().size() != 1)
                    return false;
                const QJsonObject typee = v.value().toObject();
                const QString type = typee.begin().key();
                const QJsonValue donnee = typee.begin().value();
                Valeur valeur;
                valeur.Nom = v.key();
                if (type == TypeChaine && donnee.isString()) {
                    valeur.Genre = GenreValeurRegistre::Chaine;
                    valeur.Chaine = donnee.toString();
                } else if (type == TypeEntier && donnee.isDouble()) {
                    // JSON numbers arrive as doubles, so only whole numbers from 0 to 4294967295
                    // are taken: 1.5 casts to 1, which differs, and is refused. The range is
                    // tested first because casting a double beyond it is undefined.
                    const double d = donnee.toDouble();
                    if (d < 0 || d > 4294967295.0 ||
                        d != static_cast<double>(static_cast<quint32>(d)))
                        return false;
                    valeur.Genre = GenreValeurRegistre::Entier32;
                    valeur.Entier = static_cast<quint32>(d);
                } else if (type == TypeMulti && donnee.isArray()) {
                    valeur.Genre = GenreValeurRegistre::MultiChaine;
                    for (const QJsonValue &element : donnee.toArray()) {
                        if (!element.isString())
                            return false;
                        valeur.Liste.append(element.toString());
                    }
                } else {
                    return false;
                }
                // Two names that differ only by case share one entry, and the last one read wins.
                c->Valeurs.insert(Plier(valeur.Nom), valeur);
            }
        }
        return true;
    }

    QByteArray Ecrire() const
    {
        QJsonObject racine;
        for (const Cle &cle : Cles) {
            // The root needs no entry of its own, since the constructor always makes it. Any other
            // key without values is still written, as an empty object, or it would vanish at the
            // next load.
            if (cle.Chemin.isEmpty() && cle.Valeurs.isEmpty())
                continue;
            QJsonObject valeurs;
            for (const Valeur &v : cle.Valeurs) {
                switch (v.Genre) {
                case GenreValeurRegistre::Chaine:
                    valeurs.insert(v.Nom, QJsonObject{{TypeChaine, v.Chaine}});
                    break;
                case GenreValeurRegistre::Entier32:
                    // The wider type holds the whole unsigned range; a 32-bit signed one would
                    // turn 4294967295 into -1, which Lire refuses.
                    valeurs.insert(v.Nom, QJsonObject{{TypeEntier, static_cast<qint64>(v.Entier)}});
                    break;
                case GenreValeurRegistre::MultiChaine:
                    valeurs.insert(v.Nom,
                                   QJsonObject{{TypeMulti, QJsonArray::fromStringList(v.Liste)}});
                    break;
                case GenreValeurRegistre::Aucune:
                    break;
                }
            }
            racine.insert(cle.Chemin, valeurs);
        }
        return QJsonDocument(racine).toJson(QJsonDocument::Indented);
    }
};

// ---- Store ----

TRegistreStockage::TRegistreStockage(PorteeRegistre portee, VueRegistre vue)
    : FPortee(portee), FVue(vue)
{
}

// Always answers false, so that a caller can record the error and fail in one return statement.
bool TRegistreStockage::Echec(qint32 code)
{
    FCodeErreur = code;
    FMessageErreur = TexteErreurRegistre(code);
    return false;
}

void TRegistreStockage::Reussite()
{
    FCodeErreur = ERREUR_REGISTRE_AUCUNE;
    FMessageErreur.clear();
}

// Fills a freshly built Contenu from the scope's file and records the error itself when it fails.
bool TRegistreStockage::Charger(Contenu &contenu)
{
    Reussite();
    QFile fichier(FichierRegistre(FPortee));
    // A missing file is an empty store, not an error: look-ups then end as "not found", and the
    // first successful change creates the file.
    if (!fichier.exists())
        return true;
    if (!fichier.open(QIODevice::ReadOnly))
        return Echec(ERREUR_REGISTRE_ACCES_REFUSE);
    // A file that does not read as a store is left as it is: writes refuse to replace it.
    if (!contenu.Lire(fichier.readAll()))
        return Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
    return true;
}

// The one path by which the store's file is changed. The function given must record its own error
// through Echec before answering false; the file is then left untouched.
bool TRegistreStockage::Modifier(const std::function<bool(Contenu &)> &modification)
{
    Reussite();
    const QString dossier = DossierRegistre(FPortee);
    const QString chemin = QDir(dossier).filePath(NomFichier);
    // Comes before the lock, whose file lies in this same folder.
    if (const int erreur = CreerDossier(dossier)) {
        SignalerEchecEnregistrement(chemin, TexteErreurSysteme(erreur));
        return Echec(ERREUR_REGISTRE_ACCES_REFUSE);
    }
    // The lock keeps two processes from losing each other's change between read and write.
    QLockFile verrou(chemin + QStringLiteral(".lock"));
    // In milliseconds: a lock file older than 10 seconds is taken for an abandoned one, so a
    // change must stay well under that. The attempt below waits 5 seconds at most.
    verrou.setStaleLockTime(10000);
    // Cleared so that a leftover error number is not reported as the reason; when it stays 0,
    // RaisonVerrou falls back on EACCES.
    errno = 0;
    if (!verrou.tryLock(5000)) {
        SignalerEchecEnregistrement(chemin, RaisonVerrou(verrou, errno));
        return Echec(ERREUR_REGISTRE_ACCES_REFUSE);
    }
    Contenu contenu;
    // Loading under the lock makes the change apply to the latest saved content. A failed load
    // stops here, before anything can be written over the file.
    if (!Charger(contenu) || !modification(contenu))
        return false;
    // The write reports its own failure, so only the code is recorded here.
    if (!EcrireFichierAtomique(chemin, contenu.Ecrire()))
        return Echec(ERREUR_REGISTRE_ACCES_REFUSE);
    return true;
}

bool TRegistreStockage::CleExiste(const QString &chemin)
{
    Contenu contenu;
    // Charger has recorded why; setting "not found" here would hide an unreadable file.
    if (!Charger(contenu))
        return false;
    return contenu.Trouver(chemin) ? true : Echec(ERREUR_REGISTRE_INTROUVABLE);
}

// Without creer this only tests that the key exists. With it, the file goes through the whole
// Modifier cycle and is rewritten even when the key was already there.
bool TRegistreStockage::OuvrirCle(const QString &chemin, bool creer)
{
    if (!creer)
        return CleExiste(chemin);
    return Modifier([&](Contenu &contenu) {
        return contenu.Creer(chemin) ? true : Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
    });
}

// Removes the key together with everything below it.
bool TRegistreStockage::SupprimerCle(const QString &chemin)
{
    return Modifier([&](Contenu &contenu) {
        const QString plie = Plier(NormaliserChemin(chemin));
        // The root is refused, since Creer starts from it and counts on finding it.
        if (plie.isEmpty())
            return Echec(ERREUR_REGISTRE_ACCES_REFUSE);
        if (!contenu.Cles.contains(plie))
            return Echec(ERREUR_REGISTRE_INTROUVABLE);
        // The final backslash limits the match to real descendants: removing "software\orvane"
        // takes "software\orvane\relais" along but leaves "software\orvane2".
        const QString prefixe = plie + QLatin1Char('\\');
        // erase answers the entry that follows, so the iterator is advanced by hand only past keys
        // that are kept.
        for (auto it = contenu.Cles.begin(); it != contenu.Cles.end();) {
            if (it.key() == plie || it.key().startsWith(prefixe))
                it = contenu.Cles.erase(it);
            else
                ++it;
        }
        return true;
    });
}

// Lists direct children only, in the order of their folded paths. An empty list can mean no
// children or a failure; the recorded error code tells which.
QStringList TRegistreStockage::SousCles(const QString &chemin)
{
    Contenu contenu;
    if (!Charger(contenu))
        return {};
    const Contenu::Cle *cle = contenu.Trouver(chemin);
    if (!cle) {
        Echec(ERREUR_REGISTRE_INTROUVABLE);
        return {};
    }
    const QString plie = Plier(cle->Chemin);
    // The root gets an empty prefix, which every path starts with; a bare backslash would match
    // none.
    const QString prefixe = plie.isEmpty() ? QString() : plie + QLatin1Char('\\');
    QStringList noms;
    for (auto it = contenu.Cles.cbegin(); it != contenu.Cles.cend(); ++it) {
        // Skips the root, which is nobody's child. The key asked for drops out too, as it lacks
        // the prefix's final backslash.
        if (it.key().isEmpty() || !it.key().startsWith(prefixe))
            continue;
        // A further backslash marks a deeper level: with the prefix "software\", "software\orvane"
        // is listed and "software\orvane\relais" is not.
        if (it.key().indexOf(QLatin1Char('\\'), prefixe.size()) < 0)
            noms.append(it.value().Chemin.mid(prefixe.size()));
    }
    return noms;
}

QStringList TRegistreStockage::NomsValeurs(const QString &chemin)
{
    Contenu contenu;
    if (!Charger(contenu))
        return {};
    const Contenu::Cle *cle = contenu.Trouver(chemin);
    if (!cle) {
        Echec(ERREUR_REGISTRE_INTROUVABLE);
        return {};
    }
    QStringList noms;
    for (const auto &valeur : cle->Valeurs)
        noms.append(valeur.Nom);
    return noms;
}

// A value that is not there also leaves "not found" as the recorded error, set by GenreValeur.
bool TRegistreStockage::ValeurExiste(const QString &chemin, const QString &nom)
{
    return GenreValeur(chemin, nom) != GenreValeurRegistre::Aucune;
}

GenreValeurRegistre TRegistreStockage::GenreValeur(const QString &chemin, const QString &nom)
{
    Contenu contenu;
    if (!Charger(contenu))
        return GenreValeurRegistre::Aucune;
    const Contenu::Valeur *valeur = contenu.TrouverValeur(chemin, nom);
    if (!valeur) {
        Echec(ERREUR_REGISTRE_INTROUVABLE);
        return GenreValeurRegistre::Aucune;
    }
    return valeur->Genre;
}

// Common path of the typed reads. Any failure gives defaut, with the reason recorded. Genres are
// not converted: reading the string "80" as an integer gives the default and the invalid-data
// error.
template <class T, class Extraire>
T TRegistreStockage::LireDeGenre(const QString &chemin, const QString &nom,
                                 GenreValeurRegistre genre, const T &defaut, Extraire extraire)
{
    Contenu contenu;
    if (!Charger(contenu))
        return defaut;
    const Contenu::Valeur *valeur = contenu.TrouverValeur(chemin, nom);
    if (!valeur) {
        Echec(ERREUR_REGISTRE_INTROUVABLE);
        return defaut;
    }
    if (valeur->Genre != genre) {
        Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
        return defaut;
    }
    // The value lives inside the local contenu, so extraire must return a copy and not a reference
    // into it.
    return extraire(*valeur);
}

QString TRegistreStockage::LireChaine(const QString &chemin, const QString &nom,
                                      const QString &defaut)
{
    return LireDeGenre(chemin, nom, GenreValeurRegistre::Chaine, defaut,
                       [](const Contenu::Valeur &v) { return v.Chaine; });
}

quint32 TRegistreStockage::LireEntier32(const QString &chemin, const QString &nom, quint32 defaut)
{
    return LireDeGenre(chemin, nom, GenreValeurRegistre::Entier32, defaut,
                       [](const Contenu::Valeur &v) { return v.Entier; });
}

QStringList TRegistreStockage::LireMultiChaine(const QString &chemin, const QString &nom,
                                               const QStringList &defaut)
{
    return LireDeGenre(chemin, nom, GenreValeurRegistre::MultiChaine, defaut,
                       [](const Contenu::Valeur &v) { return v.Liste; });
}

bool TRegistreStockage::EcrireChaine(const QString &chemin, const QString &nom,
                                     const QString &valeur)
{
    return Modifier([&](Contenu &contenu) {
        // The new value takes over the stored name and resets the fields of the other genres, so a
        // value of another genre is simply replaced. The two writers below work the same way.
        Contenu::Valeur *v = contenu.ValeurAEcrire(chemin, nom);
        if (!v)
            return Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
        *v = Contenu::Valeur{v->Nom, GenreValeurRegistre::Chaine, valeur, 0, {}};
        return true;
    });
}

bool TRegistreStockage::EcrireEntier32(const QString &chemin, const QString &nom, quint32 valeur)
{
    return Modifier([&](Contenu &contenu) {
        Contenu::Valeur *v = contenu.ValeurAEcrire(chemin, nom);
        if (!v)
            return Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
        *v = Contenu::Valeur{v->Nom, GenreValeurRegistre::Entier32, {}, valeur, {}};
        return true;
    });
}

bool TRegistreStockage::EcrireMultiChaine(const QString &chemin, const QString &nom,
                                          const QStringList &valeur)
{
    return Modifier([&](Contenu &contenu) {
        Contenu::Valeur *v = contenu.ValeurAEcrire(chemin, nom);
        if (!v)
            return Echec(ERREUR_REGISTRE_DONNEES_INVALIDES);
        *v = Contenu::Valeur{v->Nom, GenreValeurRegistre::MultiChaine, {}, 0, valeur};
        return true;
    });
}

bool TRegistreStockage::SupprimerValeur(const QString &chemin, const QString &nom)
{
    return Modifier([&](Contenu &contenu) {
        Contenu::Cle *cle = contenu.Trouver(chemin);
        // A missing key and a missing value give the same error. The key itself stays, even when
        // its last value goes.
        if (!cle || cle->Valeurs.remove(Plier(nom)) == 0)
            return Echec(ERREUR_REGISTRE_INTROUVABLE);
        return true;
    });
}

} // namespace platform
