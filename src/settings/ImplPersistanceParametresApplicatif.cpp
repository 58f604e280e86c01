#include "settings/ImplPersistanceParametresApplicatif.h"

#include "platform/EcritureAtomique.h"
#include "platform/JournalOperationnel.h"
#include "settings/Const_Parametres.h"
#include "settings/DossierParametres.h"

#include <QFile>
#include <QFileInfo>

namespace
{
// Backups of unreadable documents kept side by side before the oldest name is reused.
constexpr int NombreMaxSauvegardes = 100;
} // namespace

TPersistanceParametresApplicatif::TPersistanceParametresApplicatif(const QString &aNomFichier)
    : FNomFichier(aNomFichier.isEmpty() ? parametres::FichierParametresParDefaut() : aNomFichier)
{
    Recharger();
}

void TPersistanceParametresApplicatif::NouveauDocument()
{
    FDocument = QDomDocument();
    FDocument.appendChild(FDocument.createProcessingInstruction(QStringLiteral("xml"),
                                                                parametres::DonneesDeclarationXml));
    FDocument.appendChild(FDocument.createElement(parametres::ElementRacine));
}

// Keeps an unreadable document for its owner to repair instead of deleting it. An empty
// file holds nothing worth keeping.
void TPersistanceParametresApplicatif::MettreDeCote()
{
    const QFileInfo info(FNomFichier);
    if (info.size() == 0) {
        QFile::remove(FNomFichier);
        return;
    }
    QString sauvegarde = FNomFichier + QStringLiteral(".bak");
    for (int i = 1; QFileInfo::exists(sauvegarde) && i < NombreMaxSauvegardes; ++i)
        sauvegarde = FNomFichier + QStringLiteral(".bak.") + QString::number(i);
    QFile::remove(sauvegarde);
    if (QFile::rename(FNomFichier, sauvegarde)) {
        FDerniereSauvegarde = sauvegarde;
        platform::ConsignerErreur(QStringLiteral("Settings file %1 is not a settings document: "
                                                 "renamed to %2, the defaults are used")
                                      .arg(FNomFichier, sauvegarde));
    } else {
        platform::ConsignerErreur(QStringLiteral("Settings file %1 is not a settings document "
                                                 "and cannot be renamed to %2: the defaults "
                                                 "are used")
                                      .arg(FNomFichier, sauvegarde));
    }
}

void TPersistanceParametresApplicatif::Recharger()
{
    FDocument = QDomDocument();
    FContenuConnu.reset();
    if (!QFileInfo::exists(FNomFichier)) {
        NouveauDocument();
        return;
    }
    QFile fichier(FNomFichier);
    bool charge = false;
    if (fichier.open(QIODevice::ReadOnly)) {
        const QByteArray contenu = fichier.readAll();
        fichier.close();
        FContenuConnu = contenu;
        QString erreur;
        int ligne = 0, colonne = 0;
        charge = FDocument.setContent(contenu, false, &erreur, &ligne, &colonne) &&
                 FDocument.documentElement().tagName() == parametres::ElementRacine;
    }
    if (!charge) {
        MettreDeCote();
        NouveauDocument();
        if (!QFileInfo::exists(FNomFichier))
            FContenuConnu.reset();
    }
}

// A loaded file may declare another encoding, which the save would follow: every character
// that encoding cannot hold would be lost, and with an encoding that cannot be written at all
// every non-ASCII character would be garbled further at each save. The file is always written
// as the program writes its own: UTF-8, under the program's declaration.
void TPersistanceParametresApplicatif::ImposerDeclaration()
{
    const QDomProcessingInstruction declaration = FDocument.createProcessingInstruction(
        QStringLiteral("xml"), parametres::DonneesDeclarationXml);
    const QDomNode premier = FDocument.firstChild();
    if (premier.isProcessingInstruction() &&
        premier.toProcessingInstruction().target() == QLatin1String("xml"))
        FDocument.replaceChild(declaration, premier);
    else
        FDocument.insertBefore(declaration, premier);
}

bool TPersistanceParametresApplicatif::Enregistrer()
{
    if (FDocument.isNull())
        return false;
    ImposerDeclaration();
    const QByteArray contenu = FDocument.toByteArray(2);
    std::optional<QByteArray> surDisque;
    if (QFile fichier(FNomFichier); fichier.open(QIODevice::ReadOnly))
        surDisque = fichier.readAll();
    if (surDisque && surDisque != FContenuConnu) {
        platform::ConsignerAvertissement(
            QStringLiteral("Settings file %1 changed on disk since the relay read it: kept as "
                           "it is, the relay's own changes are not saved")
                .arg(FNomFichier));
        return true;
    }
    if (contenu == surDisque)
        return true;
    if (!platform::EcrireFichierAtomique(FNomFichier, contenu))
        return false;
    FContenuConnu = contenu;
    return true;
}

QDomElement TPersistanceParametresApplicatif::DocumentElement() const
{
    return FDocument.documentElement();
}
