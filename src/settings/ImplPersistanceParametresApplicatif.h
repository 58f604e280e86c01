#pragma once
// The application parameters document on its ".xcfg" file.
//
// A file that cannot be read, is not XML or has another root element than "ROOT" is not
// lost: it is renamed aside ("<file>.bak", then "<file>.bak.1", ...) before the program
// starts again from an empty document. Saving goes through platform::EcrireFichierAtomique:
// an interrupted or failed save (full disk, read-only folder) leaves the previous document as
// it was, and a failure is reported and answered false. A save always writes UTF-8 under the
// program's declaration, whatever encoding the loaded file declared.
#include "platform/I_PersistanceParametresApplicatif.h"

#include <QDomDocument>
#include <QString>
#include <optional>

class TPersistanceParametresApplicatif : public IPersistanceParametresApplicatif
{
public:
    // An empty file name means "<settings folder>/<executable name>.xcfg". Loads the file.
    explicit TPersistanceParametresApplicatif(const QString &aNomFichier = QString());

    // Writes the document, unless it is what the file holds already, or the file changed
    // on disk since it was read or written (an administrator's edit, which is kept: the
    // log says so and the save counts as done).
    bool Enregistrer() override;
    void Recharger() override;
    QDomElement DocumentElement() const override;

    const QString &NomFichier() const { return FNomFichier; }
    // Where the last unreadable file was kept; empty when none was.
    const QString &DerniereSauvegarde() const { return FDerniereSauvegarde; }

private:
    void NouveauDocument();
    void MettreDeCote();
    void ImposerDeclaration();

    QString FNomFichier;
    QDomDocument FDocument;
    QString FDerniereSauvegarde;
    // The file's bytes as last read or written (nothing: there was no file): a file that no
    // longer holds them was edited by someone else, and is not overwritten.
    std::optional<QByteArray> FContenuConnu;
};
