#pragma once
// The HTML event journal: one file that opens in a browser as a filterable event list.
// Each event is one script line appended to the page; the file is rotated into dated
// backups when it passes its maximum size.
//
// A journal that cannot be written (folder read-only or gone, disk full) says so once, on
// standard error and in the system log, then keeps trying with each event without a word;
// once an event is written again, the next failure is told again. A line that could not be
// written whole is taken back, so the page never holds half a script line.
#include "journal/Categorie.h"
#include "journal/EventLogger.h"
#include "journal/I_JournalEvenements.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <functional>
#include <memory>

class TJournalEvenementsHTML : public IJournalEvenements, public IJournalEvenementsFichier
{
public:
    // aDossier: the base folder (the application's data folder); aSousDossier and
    // aNomBase default to "JournalEvenements" and "Journal".
    explicit TJournalEvenementsHTML(const QString &aDossier,
                                    const QString &aSousDossier = QString(),
                                    const QString &aNomBase = QString());
    ~TJournalEvenementsHTML() override;

    void Ecrire(const QString &ACategorie, const QString &ATypeEvenement, const QString &ATitre,
                const QString &AMessage, quint32 ANiveau) override;
    void AjouterCategorie(const QString &AIdent, const QString &ANom, const QString &ADescription,
                          bool AObligatoire, quint32 ANiveauActivationMax,
                          quint32 ANiveauActivation) override;
    void Afficher() override;
    void ChangerNiveauActivation(const QString &AIdent, quint32 ANiveau) override;

    QString NomFichier() const override;
    QIODevice *Flux() const override { return FFichier.get(); }
    quint32 NombreMaxSauvegardes() const override { return FNombreMaxSauvegardes; }
    void SetNombreMaxSauvegardes(quint32 ANombre) override { FNombreMaxSauvegardes = ANombre; }

    void SetTailleMaximale(qint64 ATaille) { FTailleMaximale = ATaille; }
    void SetDossierTemporaire(const QString &ADossier) { FDossierTemporaire = ADossier; }
    const QString &Dossier() const { return FDossier; }
    // The clock used for dates (settable for tests).
    void SetHorloge(std::function<QDateTime()> AHorloge) { FHorloge = std::move(AHorloge); }

    // "a\"b" -> a\"b : the escaping that keeps an appended script line valid.
    static QString Echapper(const QString &ATexte);

private:
    // These answer 0 or the system's error number (errno) of the step that failed.
    int OuvrirFichier();
    int EcrireLigne(const QString &ALigne);
    int Tourner(const QDateTime &AMoment);
    void SuivreEcriture(int AErreur);
    QString LigneEvenement(const QString &ANomCategorie, const QString &ATypeEvenement,
                           const QString &ATitre, const QString &AMessage,
                           const QDateTime &AMoment) const;
    void SupprimerPlusAncienneSauvegarde();

    QString FDossier;
    QString FNomBase;
    QString FExtension;
    QString FPrefixeSauvegarde;
    QString FDossierTemporaire;
    qint64 FTailleMaximale = 1000000;
    quint32 FNombreMaxSauvegardes = 10;
    QMap<QString, TCategorie> FCategories;
    std::unique_ptr<QFile> FFichier;
    std::function<QDateTime()> FHorloge;
    bool FEchecSignale = false;
    TEventLogger FJournalSysteme;
};
