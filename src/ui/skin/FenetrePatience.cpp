/*
 * Runs a gauge from a timer while the real progress is unknown. Demarrer restarts it from zero,
 * DefinirPosition freezes it on a given percentage, and Arreter stops the timer and hides the
 * window. The timer needs a running event loop, so code that blocks the thread also stops the
 * movement.
 */
#include "ui/skin/FenetrePatience.h"

#include "ui/skin/Const_Skin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{
constexpr int PAS_ANIMATION_MS = 100;
constexpr int PAS_JAUGE = 4;
} // namespace

TFenetrePatience::TFenetrePatience(const QString &aTexte, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FTexte(new QLabel(this)), FJauge(new QProgressBar(this))
{
    setWindowTitle(QCoreApplication::applicationName());
    setModal(false);
    FJauge->setRange(0, 100);
    FJauge->setTextVisible(false);
    FJauge->setFixedHeight(14);
    FTexte->setAlignment(Qt::AlignCenter);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 18, 24, 20);
    disposition->setSpacing(12);
    disposition->addWidget(FTexte);
    disposition->addWidget(FJauge);
    setFixedWidth(340);
    DefinirTexte(aTexte.isEmpty() ? platform::Texte(ressources::SK_Patienter) : aTexte);
    FAnimation.setInterval(PAS_ANIMATION_MS);
    connect(&FAnimation, &QTimer::timeout, this, [this] { Avancer(); });
}

void TFenetrePatience::DefinirTexte(const QString &aTexte)
{
    FTexte->setText(aTexte);
}

QString TFenetrePatience::Texte() const
{
    return FTexte->text();
}

void TFenetrePatience::DefinirPosition(int aPourcentage)
{
    // Stopped first, or the next tick would move the gauge off the given value. QProgressBar
    // ignores values outside its range, so the clamp is what makes 130 show as 100.
    FAnimation.stop();
    FJauge->setValue(qBound(0, aPourcentage, 100));
}

int TFenetrePatience::Position() const
{
    return FJauge->value();
}

void TFenetrePatience::Demarrer()
{
    FJauge->setValue(0);
    FAnimation.start();
    show();
    raise();
}

void TFenetrePatience::Arreter()
{
    FAnimation.stop();
    hide();
}

void TFenetrePatience::Avancer()
{
    // From 96 the next step shows 100, and the one after, 104, goes back to 0.
    const int suivante = FJauge->value() + PAS_JAUGE;
    FJauge->setValue(suivante > 100 ? 0 : suivante);
}
