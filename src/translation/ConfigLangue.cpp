/*
 * Holds the text of a key=value file in memory and answers each question by searching that text,
 * without building a table of keys. Lire makes the object, and a file that cannot be opened gives
 * empty text, for which NomModule answers an empty name. NomModule goes through all the lines, the
 * first included, while the other settings are searched for behind a CR LF.
 */
#include "translation/ConfigLangue.h"

#include "core/Ansi1252.h"
#include "platform/Exception.h"
#include "translation/Const_Traduction.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const QString kFinDeLigne = QStringLiteral("\r\n");
} // namespace

const QString TConfigLangue::NomFichier = QStringLiteral("Config.lng");

TConfigLangue::TConfigLangue(const QByteArray &aContenu, QString aDossier)
    : FTexte(DepuisAnsi(aContenu.constData(), aContenu.size())), FDossier(std::move(aDossier))
{
}

TConfigLangue TConfigLangue::Lire(const QString &aDossier)
{
    QFile fichier(aDossier + NomFichier);
    QByteArray contenu;
    if (fichier.open(QIODevice::ReadOnly))
        contenu = fichier.readAll();
    return TConfigLangue(contenu, aDossier);
}

QString TConfigLangue::ValeurApresSautDeLigne(const QString &aCle) const
{
    // The leading CR LF ties the key to the start of a line, so a longer key with the same ending
    // is not taken for it.
    const QString cherche = kFinDeLigne + aCle + u'=';
    const qsizetype debut = FTexte.indexOf(cherche);
    if (debut < 0)
        return {};
    const qsizetype valeur = debut + cherche.size();
    const qsizetype fin = FTexte.indexOf(kFinDeLigne, valeur);
    return FTexte.mid(valeur, fin < 0 ? -1 : fin - valeur);
}

bool TConfigLangue::MenuChangementDeLangueAutorise() const
{
    return FTexte.contains(kFinDeLigne + QStringLiteral("MenuChangementDeLangue=Visible"));
}

QString TConfigLangue::CheminMiseAJour() const
{
    return ValeurApresSautDeLigne(QStringLiteral("CheminMiseAJour"));
}

QString TConfigLangue::NomModule(const QString &aLangue, const QString &aLangueEtPays,
                                 bool aVerifierPresence) const
{
    if (Vide())
        return {};
    // With an update address set, a module that is not on disk yet is still accepted, as it may be
    // downloaded.
    const bool miseAJourPossible = !CheminMiseAJour().isEmpty();
    const QStringList lignes = FTexte.split(kFinDeLigne);
    // File order is the priority: with "fr-FR=a.lng" above "Defaut=b.lng", a checked a.lng that is
    // missing gives b.lng when no update address is set.
    for (const QString &ligne : lignes) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0)
            continue;
        const QString cle = ligne.left(egal);
        // Empty tags (no locale) must not match a line with an empty key.
        const bool retenue = cle == QLatin1String("Defaut") ||
                             (!aLangueEtPays.isEmpty() && cle == aLangueEtPays) ||
                             (!aLangue.isEmpty() && cle == aLangue);
        if (!retenue)
            continue;
        const QString candidat = FDossier + ligne.mid(egal + 1);
        if (!aVerifierPresence || QFileInfo(candidat).isFile() || miseAJourPossible)
            return candidat;
    }
    throw Exception(platform::Texte(ressources::TR_FichierConfigLngIncorrect));
}
