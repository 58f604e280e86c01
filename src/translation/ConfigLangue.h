#pragma once
// The language selection file "Config.lng": which language module to use for a locale, the
// address modules are updated from, and whether the windows offer the language-change command.
// The file is ANSI (Windows-1252) with CR LF lines; only "key=value" lines count.
#include <QByteArray>
#include <QString>

class TConfigLangue
{
public:
    static const QString NomFichier; // "Config.lng"

    // aDossier: the executable's folder, ending with "/"; modules are named relative to it.
    TConfigLangue(const QByteArray &aContenu, QString aDossier);
    // Reads aDossier + "Config.lng"; a missing file reads as empty.
    static TConfigLangue Lire(const QString &aDossier);

    bool Vide() const { return FTexte.isEmpty(); }
    // Recognised only after CR LF, so never on the first line.
    bool MenuChangementDeLangueAutorise() const;
    QString CheminMiseAJour() const; // empty when not configured

    // The module path for a locale given as its ISO 639 language tag (aLangue, "fr") and
    // language-country tag (aLangueEtPays, "fr-FR"); both empty at start-up, when only
    // "Defaut" can match. An empty file gives an empty name; a file in which no line can be
    // taken raises Exception("Fichier Config.lng incorrect").
    QString NomModule(const QString &aLangue, const QString &aLangueEtPays,
                      bool aVerifierPresence) const;

private:
    // The value of CR LF + aCle + "=", up to the next CR LF; null when absent.
    QString ValeurApresSautDeLigne(const QString &aCle) const;

    QString FTexte;
    QString FDossier;
};
