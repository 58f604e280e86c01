/*
 * Parses the text of a users file into four lists of records, one pass over the lines, the first
 * word choosing the record type. The first malformed line raises an Exception with its number, so
 * a caller gets either the whole content or nothing. References between records stay idents here;
 * TServeurDemo::Appliquer later turns them into record numbers.
 */
#include "FichierUtilisateurs.h"

#include "Const_ZebServeur.h"
#include "platform/Exception.h"
#include "users/ChiffrementLogin.h"

#include <QFile>
#include <QRegularExpression>

namespace
{
// Always throws; [[noreturn]] tells the compiler that the code after a failed check in
// LireTexteUtilisateurs runs only for valid fields.
[[noreturn]] void Erreur(int aLigne, const QString &aTexte)
{
    throw Exception(TexteZebServeur(TexteServeur::ErreurLigne).arg(aLigne).arg(aTexte));
}

// Reads an ident. Zero is refused along with text that is not a number, negative values and values
// beyond 32 bits, since toUInt fails on those.
quint32 Nombre(const QString &aChamp, int aLigne)
{
    bool ok = false;
    const quint32 n = aChamp.toUInt(&ok);
    if (!ok || n == 0)
        Erreur(aLigne, TexteZebServeur(TexteServeur::IdentifiantInvalide).arg(aChamp));
    return n;
}

// The free text after the first aFixes fields.
QString Reste(const QStringList &aChamps, int aFixes)
{
    // Joining with one space means that a run of spaces or tabs inside a name comes out as a
    // single space. With no field left the result is an empty string.
    return aChamps.mid(aFixes).join(QLatin1Char(' '));
}
} // namespace

TContenuFichierUtilisateurs LireTexteUtilisateurs(const QString &aTexte)
{
    TContenuFichierUtilisateurs contenu;
    static const QRegularExpression separateurs(QStringLiteral("[ \t]+"));
    const QStringList lignes = aTexte.split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        // Lines are numbered from 1 in messages, comments and blank lines included, to match what
        // an editor shows.
        const int numero = i + 1;
        QString ligne = lignes[i];
        // The cut is made at the first '#' wherever it stands, even inside a word, so no login,
        // password or name can contain that character.
        const qsizetype diese = ligne.indexOf(QLatin1Char('#'));
        if (diese >= 0)
            ligne.truncate(diese);
        // trimmed also drops the carriage return that a file with CRLF line ends leaves after the
        // split on '\n'.
        const QStringList champs = ligne.trimmed().split(separateurs, Qt::SkipEmptyParts);
        if (champs.isEmpty())
            continue;
        const QString genre = champs[0];
        if (genre == QLatin1String("utilisateur")) {
            if (champs.size() < 5)
                Erreur(numero, TexteZebServeur(TexteServeur::UtilisateurIncomplet));
            TypeUtilisateur u;
            u.Ident = Nombre(champs[1], numero);
            u.LoginUtilisateur = LoginDepuisTexte(champs[2]);
            u.MotDePasse = MotDePasseDepuisTexte(champs[3]);
            if (champs[4] == QLatin1String("super")) {
                u.GenreUtilisateur = GU_SuperUtilisateur;
                // A super user may serve as the extended account of a relay.
                u.AdminPotentiel = true;
            } else if (champs[4] == QLatin1String("standard"))
                u.GenreUtilisateur = GU_Standard;
            else if (champs[4] == QLatin1String("invite"))
                u.GenreUtilisateur = GU_Invite;
            else
                Erreur(numero, TexteZebServeur(TexteServeur::GenreInconnu).arg(champs[4]));
            // A user without a name takes the login as typed, whereas groups and profiles without
            // one keep an empty name.
            u.NomUtilisateur = champs.size() > 5 ? Reste(champs, 5) : champs[2];
            contenu.Utilisateurs.push_back(u);
        } else if (genre == QLatin1String("groupe")) {
            if (champs.size() < 3)
                Erreur(numero, TexteZebServeur(TexteServeur::GroupeIncomplet));
            TypeGroupeUtilisateurs g;
            g.Ident = Nombre(champs[1], numero);
            const QString a = champs[2];
            if (a == QLatin1String("admin"))
                g.Autorisations = GA_Admin;
            else if (a == QLatin1String("modif"))
                g.Autorisations = GA_Modif;
            else if (a == QLatin1String("modif-restreinte"))
                g.Autorisations = GA_ModifRestreinte;
            else if (a == QLatin1String("consult"))
                g.Autorisations = GA_Consult;
            else
                Erreur(numero, TexteZebServeur(TexteServeur::AutorisationsInconnues).arg(a));
            g.Nom = Reste(champs, 3);
            contenu.Groupes.push_back(g);
        } else if (genre == QLatin1String("profil")) {
            if (champs.size() < 2)
                Erreur(numero, TexteZebServeur(TexteServeur::ProfilIncomplet));
            TypeProfilServeur p;
            p.Ident = Nombre(champs[1], numero);
            p.Nom = Reste(champs, 2);
            contenu.Profils.push_back(p);
        } else if (genre == QLatin1String("affectation")) {
            // The count must be exact because this record has no free text at the end: a sixth
            // word is an error here, while in the other records it would belong to the name.
            if (champs.size() != 5)
                Erreur(numero, TexteZebServeur(TexteServeur::AffectationIncomplete));
            TypeAffectationUtilisateur a;
            a.Ident = Nombre(champs[1], numero);
            a.NumeroProfilServeur = Nombre(champs[2], numero);
            a.NumeroGroupeUtilisateurs = Nombre(champs[3], numero);
            a.NumeroUtilisateur = Nombre(champs[4], numero);
            contenu.Affectations.push_back(a);
        } else {
            Erreur(numero, TexteZebServeur(TexteServeur::EnregistrementInconnu).arg(genre));
        }
    }
    return contenu;
}

TContenuFichierUtilisateurs LireFichierUtilisateurs(const QString &aChemin)
{
    QFile fichier(aChemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw Exception(
            TexteZebServeur(TexteServeur::LectureImpossible).arg(aChemin, fichier.errorString()));
    // The bytes are decoded as UTF-8 whatever the locale. An empty file is valid and gives four
    // empty lists.
    return LireTexteUtilisateurs(QString::fromUtf8(fichier.readAll()));
}
