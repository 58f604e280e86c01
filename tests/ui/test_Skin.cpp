// The skinned message boxes (answers, closing by themselves) and the patience window.
#include "ui/skin/BoiteMessageSkin.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/DialogueMessage.h"
#include "ui/skin/FenetrePatience.h"
#include "ui/skin/Images.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::BoutonMessage;
using platform::TypeBoiteMessage;

namespace
{

// Runs aGeste on the box once it is open.
void QuandOuverte(TBoiteMessageSkin &aBoite, std::function<void(TDialogueMessage &)> aGeste)
{
    // The lambda keeps its own copy of aGeste, because it is stored in the box and runs after this
    // function has returned, when the box opens.
    aBoite.SurOuverture = [aGeste](TDialogueMessage &aDialogue) {
        // The zero-delay timer leaves the gesture to the event loop, so it runs after SurOuverture
        // has returned and not inside it. The dialogue is also the timer's context object: if it
        // is destroyed first, the pending call is dropped, so the captured reference is not used
        // after its end.
        QTimer::singleShot(0, &aDialogue, [&aDialogue, aGeste] { aGeste(aDialogue); });
    };
}

TEST(BoiteMessageSkin, TheAnswerIsTheChosenButton)
{
    TBoiteMessageSkin boite;
    QString texte;
    QuandOuverte(boite, [&](TDialogueMessage &d) {
        texte = d.Texte();
        QTest::mouseClick(d.Bouton(BoutonMessage::Non), Qt::LeftButton);
    });
    // Afficher returns once the box has been answered, so the gesture has to be registered before
    // the call. The default button is Oui and the click goes to Non, so an answer that merely
    // echoed the default would fail here.
    EXPECT_EQ(boite.Afficher(TypeBoiteMessage::Question, QString(), QStringLiteral("Arrêter ?"),
                             {BoutonMessage::Oui, BoutonMessage::Non}, BoutonMessage::Oui),
              BoutonMessage::Non);
    EXPECT_EQ(texte, QStringLiteral("Arrêter ?"));
    EXPECT_EQ(platform::NombreBoitesOuvertes(), 0);
}

TEST(BoiteMessageSkin, ClosingTheWindowAnswersTheEscapeButton)
{
    TBoiteMessageSkin boite;
    QuandOuverte(boite, [](TDialogueMessage &d) { d.reject(); });
    EXPECT_EQ(boite.Afficher(TypeBoiteMessage::Question, QString(), QStringLiteral("?"),
                             {BoutonMessage::Oui, BoutonMessage::Non}, BoutonMessage::Oui),
              BoutonMessage::Non);
    // With Ok as the sole button there is no refusing answer to fall back on, so the same reject()
    // has to give Ok. In the case above it gave Non although Oui was the default.
    QuandOuverte(boite, [](TDialogueMessage &d) { d.reject(); });
    EXPECT_EQ(boite.Afficher(TypeBoiteMessage::Erreur, QString(), QStringLiteral("!"),
                             {BoutonMessage::Ok}, BoutonMessage::Ok),
              BoutonMessage::Ok);
}

TEST(BoiteMessageSkin, ButtonsCarryTheirTexts)
{
    TDialogueMessage d(TypeBoiteMessage::Question, QString(), QStringLiteral("?"),
                       {BoutonMessage::Oui, BoutonMessage::Non, BoutonMessage::Annuler},
                       BoutonMessage::Non);
    EXPECT_EQ(d.Bouton(BoutonMessage::Oui)->text(), QStringLiteral("Oui"));
    EXPECT_EQ(d.Bouton(BoutonMessage::Non)->text(), QStringLiteral("Non"));
    EXPECT_EQ(d.Bouton(BoutonMessage::Annuler)->text(), QStringLiteral("Annuler"));
    EXPECT_TRUE(d.Bouton(BoutonMessage::Non)->isDefault());
    // The title passed in is empty, so the text checked here is the one chosen for the Question
    // type.
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Confirmation"));
}

TEST(BoiteMessageSkin, SelfClosingBoxClosesByItself)
{
    TBoiteMessageSkin boite;
    bool ouverte = false;
    // This hook notes the opening and clicks nothing, so the call below can return only through
    // the box's own delay.
    boite.SurOuverture = [&](TDialogueMessage &) { ouverte = true; };
    // The limit starts before the box opens and is read after it has closed. Five seconds against
    // a 50 ms delay leaves room for a slow machine.
    QDeadlineTimer limite(5000);
    boite.AfficherFermetureAuto(TypeBoiteMessage::Information, QString(),
                                QStringLiteral("Fermeture dans 50 ms"), 50);
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(limite.hasExpired());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FenetrePatience, GaugeAdvancesWhileWaiting)
{
    TFenetrePatience patience(QStringLiteral("Connexion en cours ..."));
    EXPECT_EQ(patience.Texte(), QStringLiteral("Connexion en cours ..."));
    patience.Demarrer();
    EXPECT_TRUE(patience.isVisible());
    EXPECT_TRUE(patience.Anime());
    const int depart = patience.Position();
    QDeadlineTimer limite(5000);
    // The gauge needs a running event loop to move, so events are pumped in slices of up to 20 ms.
    // The loop ends at the first change of position or after five seconds, and the check that
    // follows tells the two apart.
    while (patience.Position() == depart && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NE(patience.Position(), depart);
    // Setting a position by hand stops the animation, which is why the exact value 40 can be
    // compared afterwards.
    patience.DefinirPosition(40);
    EXPECT_FALSE(patience.Anime());
    EXPECT_EQ(patience.Position(), 40);
    patience.Arreter();
    EXPECT_FALSE(patience.isVisible());
}

TEST(ImagesSkin, RelayImagesAreEmbedded)
{
    for (const char *nom : {"AccueilZEBRelais", "BandeauRelaisConnectes", "BandeauRelaisConnexion",
                            "BandeauRelaisSecurite", "VerrouillerApplication",
                            "VerrouillerApplicationDeverrouiller", "VerrouRouge", "CocheVerte"}) {
        // The name is streamed into the failure message, since otherwise the loop would not tell
        // which image is absent.
        EXPECT_FALSE(skin::Image(QLatin1String(nom), QSize(16, 16)).isNull()) << nom;
        EXPECT_FALSE(skin::TailleNaturelle(QLatin1String(nom)).isEmpty()) << nom;
    }
    EXPECT_TRUE(skin::Image(QStringLiteral("Inconnue"), QSize(16, 16)).isNull());
}

} // namespace
