/*
 * Builds the About box in code and fills it from the application-information service.
 * CreerBoiteAPropos gathers the texts, with fallbacks when the service is absent, and passes them
 * to the constructor, which stacks banner, picture, labels and button in one column.
 * AfficherBoiteAPropos creates the box, runs it modally and destroys it on return. The widgets
 * belong to the dialog through Qt's parent links, so the label pointers are valid as long as the
 * box is.
 */
#include "ui/BoiteAPropos.h"

#include "core/FormatTexte.h"
#include "platform/I_BoiteMessage.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"
#include "ui/Const_EcranClient.h"
#include "ui/skin/BandeauTitre.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/Const_Skin.h"
#include "ui/skin/Images.h"
#include "ui/skin/Skin.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// Largest picture width in pixels; also the height limit once a picture has to be scaled.
constexpr int LARGEUR_IMAGE = 300;
} // namespace

TBoiteAPropos::TBoiteAPropos(const QString &aNom, const QString &aVersion,
                             const QString &aCopyright, QWidget *aParent)
    : QDialog(aParent)
{
    setObjectName(QStringLiteral("BoiteAPropos"));
    setWindowTitle(platform::Texte(ressources::EC_APropos));
    setModal(true);
    auto *disposition = new QVBoxLayout(this);
    // No margin at the top or sides, so the banner reaches the edges; the labels below bring their
    // own side margins.
    disposition->setContentsMargins(0, 0, 0, 16);
    disposition->setSpacing(8);

    auto *bandeau = new TBandeauTitre(this);
    bandeau->setFixedHeight(44);
    bandeau->DefinirTitre(aNom);
    bandeau->DefinirTaillePolice(14);
    disposition->addWidget(bandeau);

    auto *image = new QLabel(this);
    const QString nomImage = QStringLiteral("AccueilZEBRelais");
    QSize taille = skin::TailleNaturelle(nomImage);
    // Only a picture that is too wide is reduced, keeping its proportions: 600 x 450 becomes 300 x
    // 225, while one 280 wide keeps its natural size.
    if (taille.width() > LARGEUR_IMAGE)
        taille = taille.scaled(LARGEUR_IMAGE, LARGEUR_IMAGE, Qt::KeepAspectRatio);
    image->setPixmap(skin::Image(nomImage, taille));
    image->setAlignment(Qt::AlignCenter);
    disposition->addWidget(image);

    FNom = new QLabel(aNom, this);
    // The label's own font is the starting point, so the name stays in the same family and is 3
    // points larger than the label's default.
    QFont gras = FNom->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 3);
    FNom->setFont(gras);
    FNom->setStyleSheet(QStringLiteral("color: %1;").arg(skin::Couleurs().Sombre.name()));
    FVersion = new QLabel(aVersion, this);
    FCopyright = new QLabel(aCopyright, this);
    for (QLabel *label : {FNom, FVersion, FCopyright}) {
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(24, 0, 24, 0);
        disposition->addWidget(label);
    }

    // The equal stretches on both sides keep the button centred.
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    auto *ok = new TBoutonSkin(platform::Texte(ressources::SK_BoutonOk), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    boutons->addWidget(ok);
    boutons->addStretch();
    disposition->addSpacing(6);
    disposition->addLayout(boutons);
    // Must come after all widgets are added, since the size hint depends on them. The width is at
    // least 380, the height is what the content asks for, and the user cannot resize the box.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

namespace ui
{

std::unique_ptr<TBoiteAPropos> CreerBoiteAPropos(QWidget *aParent)
{
    // The service may be missing, so each use below tests it first.
    const auto information = TSingletonDictionnaireExtensions::Obtenir<IInformationApplication>(
        guids::IInformationApplication);
    const QString nom =
        information ? information->NomApplication() : QCoreApplication::applicationName();
    // Stays empty without the service, which leaves the version label blank.
    QString version;
    if (information)
        version = information->VersionFormatee(QString(), 4) + QStringLiteral("  (") +
                  FormaterTexte(platform::Texte(ressources::EC_VersionProgramme),
                                {information->Version().Texte()}) +
                  QLatin1Char(')');
    return std::make_unique<TBoiteAPropos>(
        nom, version, information ? information->Copyright() : QString(), aParent);
}

void AfficherBoiteAPropos(QWidget *aParent)
{
    const auto boite = CreerBoiteAPropos(aParent);
    // Counted as an open box: the connection sequence waits while it is shown.
    platform::TBoiteOuverte ouverte;
    // Blocks until the box is closed. The open-box counter is declared after the dialog, so it
    // covers the whole call and is released before the dialog is destroyed.
    boite->exec();
}

} // namespace ui
