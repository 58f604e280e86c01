#include "journal/JournalEvenementsHTML.h"

#include "journal/Const_JournalEvenements.h"
#include "journal/EntetePageJournal.h"
#include "platform/Bureau.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
QString JoindreDossier(const QString &base, const QString &sousDossier)
{
    return QDir(base).filePath(sousDossier);
}
} // namespace

TJournalEvenementsHTML::TJournalEvenementsHTML(const QString &aDossier, const QString &aSousDossier,
                                               const QString &aNomBase)
    : FDossier(JoindreDossier(aDossier, aSousDossier.isEmpty() ? QStringLiteral("JournalEvenements")
                                                               : aSousDossier)),
      FNomBase(aNomBase.isEmpty() ? QStringLiteral("Journal") : aNomBase),
      FExtension(QStringLiteral(".log")), FPrefixeSauvegarde(QStringLiteral("Backup")),
      FDossierTemporaire(QDir::tempPath()), FHorloge([] { return QDateTime::currentDateTime(); })
{
    const QString interne = platform::Texte(ressources::JE_Interne);
    FCategories.insert(interne, TCategorie(interne, interne, interne, true, 1, 1));
}

TJournalEvenementsHTML::~TJournalEvenementsHTML() = default;

QString TJournalEvenementsHTML::NomFichier() const
{
    return QDir(FDossier).filePath(FNomBase + FExtension);
}

QString TJournalEvenementsHTML::Echapper(const QString &ATexte)
{
    QString texte = ATexte;
    texte.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    texte.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    // Texts written on this system break lines with a bare LF: a raw one would end the
    // script line and the page would drop the event.
    texte.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    texte.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    texte.replace(QLatin1String("\""), QLatin1String("\\\""));
    texte.replace(QLatin1String("'"), QLatin1String("\\'"));
    return texte;
}

QString TJournalEvenementsHTML::LigneEvenement(const QString &ANomCategorie,
                                               const QString &ATypeEvenement, const QString &ATitre,
                                               const QString &AMessage,
                                               const QDateTime &AMoment) const
{
    const QTime heure = AMoment.time();
    const QString texteHeure =
        heure.toString(QStringLiteral("hh:mm:ss:")) + QString::number(heure.msec());
    const QStringList valeurs = {QString::number(QCoreApplication::applicationPid()),
                                 ANomCategorie,
                                 ATypeEvenement,
                                 Echapper(ATitre),
                                 Echapper(AMessage),
                                 AMoment.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 texteHeure};
    return QStringLiteral("<SCRIPT>AjouterEvenement (\"") + valeurs.join(QStringLiteral("\", \"")) +
           QStringLiteral("\");</SCRIPT>");
}

bool TJournalEvenementsHTML::OuvrirFichier()
{
    if (!QDir().mkpath(FDossier))
        return false;
    const QString nom = NomFichier();
    const bool existe = QFile::exists(nom);
    if (FFichier && !existe)
        FFichier.reset(); // deleted by someone else: start a new file
    if (!FFichier) {
        auto fichier = std::make_unique<QFile>(nom);
        if (!fichier->open(QIODevice::ReadWrite))
            return false;
        FFichier = std::move(fichier);
    }
    if (!existe || FFichier->size() == 0)
        EcrireLigne(EntetePageJournal());
    return true;
}

void TJournalEvenementsHTML::EcrireLigne(const QString &ALigne)
{
    FFichier->seek(FFichier->size());
    FFichier->write((ALigne + QStringLiteral("\r\n")).toUtf8());
    FFichier->flush();
}

void TJournalEvenementsHTML::Ecrire(const QString &ACategorie, const QString &ATypeEvenement,
                                    const QString &ATitre, const QString &AMessage, quint32 ANiveau)
{
    try {
        auto categorie = FCategories.constFind(ACategorie);
        if (categorie == FCategories.cend() || ANiveau > categorie->NiveauActivation())
            return;
        if (!OuvrirFichier())
            return;
        const QDateTime maintenant = FHorloge();
        if (FFichier->size() > FTailleMaximale)
            Tourner(maintenant);
        EcrireLigne(LigneEvenement(categorie->Nom(), ATypeEvenement, ATitre, AMessage, maintenant));
    } catch (...) {
        // A journal never stops the program: the event is lost.
    }
}

void TJournalEvenementsHTML::Tourner(const QDateTime &AMoment)
{
    const QString nomSauvegarde = QDir(FDossier).filePath(
        FPrefixeSauvegarde + QLatin1Char('_') +
        AMoment.toString(QStringLiteral("dd_MM_yy__hh_mm_ss_zzz")) + FExtension);
    FFichier->flush();
    QFile::remove(nomSauvegarde);
    QFile::copy(NomFichier(), nomSauvegarde);
    FFichier->resize(0);
    EcrireLigne(EntetePageJournal());
    const QString interne = platform::Texte(ressources::JE_Interne);
    EcrireLigne(LigneEvenement(
        FCategories.value(interne, TCategorie(interne, interne, interne, true, 1, 1)).Nom(),
        platform::Texte(ressources::JE_Informations),
        platform::Texte(ressources::JE_TailleMaximaleAtteinte),
        platform::Texte(ressources::JE_SauvegardeDansLeFichier) + nomSauvegarde, AMoment));
    SupprimerPlusAncienneSauvegarde();
}

void TJournalEvenementsHTML::SupprimerPlusAncienneSauvegarde()
{
    const QFileInfoList fichiers =
        QDir(FDossier).entryInfoList({FPrefixeSauvegarde + QLatin1Char('*')}, QDir::Files);
    QFileInfoList sauvegardes;
    for (const QFileInfo &fichier : fichiers)
        if (fichier.fileName().startsWith(FPrefixeSauvegarde, Qt::CaseSensitive))
            sauvegardes << fichier;
    if (sauvegardes.size() <= static_cast<qsizetype>(FNombreMaxSauvegardes))
        return;
    auto creation = [](const QFileInfo &f) {
        const QDateTime naissance = f.birthTime();
        return naissance.isValid() ? naissance : f.lastModified();
    };
    const QFileInfo *plusAncienne = &sauvegardes.first();
    for (const QFileInfo &fichier : sauvegardes)
        if (creation(fichier) < creation(*plusAncienne))
            plusAncienne = &fichier;
    QFile::remove(plusAncienne->absoluteFilePath());
}

void TJournalEvenementsHTML::AjouterCategorie(const QString &AIdent, const QString &ANom,
                                              const QString &ADescription, bool AObligatoire,
                                              quint32 ANiveauActivationMax,
                                              quint32 ANiveauActivation)
{
    FCategories.insert(AIdent, TCategorie(AIdent, ANom, ADescription, AObligatoire,
                                          ANiveauActivationMax, ANiveauActivation));
}

void TJournalEvenementsHTML::ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau)
{
    auto categorie = FCategories.find(AIdent);
    if (categorie != FCategories.end())
        categorie->SetNiveauActivation(ANiveau);
}

void TJournalEvenementsHTML::Afficher()
{
    try {
        if (!OuvrirFichier())
            return;
        FFichier->flush();
        const QString copie = QDir(FDossierTemporaire).filePath(FNomBase + QStringLiteral(".html"));
        QFile::remove(copie);
        if (QFile::copy(NomFichier(), copie))
            platform::OuvrirDocument(copie);
    } catch (...) {
    }
}
