#include "platform/Retraduction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <vector>

namespace platform
{

namespace
{

const QString NOM_ANNONCE = QStringLiteral("zeb_AnnonceLangue");

// One filter on the application object for the whole program, installed with the first
// subscriber (a headless relay has none and pays nothing): Qt tells the application first
// when a translator is installed or removed, so every subscriber hears of it once, at once,
// windows and models alike (models receive no LanguageChange of their own).
class TAnnonceLangue : public QObject
{
public:
    explicit TAnnonceLangue(QCoreApplication *aApplication) : QObject(aApplication)
    {
        setObjectName(NOM_ANNONCE);
        aApplication->installEventFilter(this);
    }

    void Abonner(QObject *aProprietaire, std::function<void()> aRetraduire)
    {
        std::erase_if(FAbonnes, [](const TAbonne &a) { return a.Proprietaire.isNull(); });
        FAbonnes.push_back({aProprietaire, std::move(aRetraduire)});
    }

protected:
    bool eventFilter(QObject *aObjet, QEvent *aEvenement) override
    {
        if (aEvenement->type() == QEvent::LanguageChange && aObjet == parent()) {
            // A copy: retranslating may create or destroy subscribers.
            const auto abonnes = FAbonnes;
            for (const TAbonne &abonne : abonnes)
                if (!abonne.Proprietaire.isNull())
                    abonne.Retraduire();
        }
        return false;
    }

private:
    struct TAbonne {
        QPointer<QObject> Proprietaire;
        std::function<void()> Retraduire;
    };
    std::vector<TAbonne> FAbonnes;
};

TAnnonceLangue *Annonce()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    auto *annonce =
        application->findChild<TAnnonceLangue *>(NOM_ANNONCE, Qt::FindDirectChildrenOnly);
    return annonce ? annonce : new TAnnonceLangue(application);
}

} // namespace

void SurChangementDeLangue(QObject *aProprietaire, std::function<void()> aRetraduire)
{
    aRetraduire();
    if (TAnnonceLangue *annonce = Annonce())
        annonce->Abonner(aProprietaire, std::move(aRetraduire));
}

} // namespace platform
