// The password of the by-hand service form can stay off the command line (where ps shows it
// to every user): its printable form in a file or in an environment variable.
#include "shell/MotDePasseService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TEST(OfflinePassword, FromAFileOrAnEnvironmentVariable)
{
    QTemporaryDir dossier;
    const QString forme = BrouillerMotDePasse("s3cret é");
    QFile fichier(dossier.filePath("mdp"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write((forme + "\n").toLatin1());
    fichier.close();
    qputenv("ZEB_ESSAI_MDP", forme.toLatin1());
    qputenv("ZEB_ESSAI_MAUVAIS", "pas une forme");
    const struct {
        QString parametre;
        QString motDePasse;
    } cas[] = {
        {"@fichier:" + dossier.filePath("mdp"), "s3cret é"},
        {"@fichier:" + dossier.filePath("absent"), ""},
        {"@env:ZEB_ESSAI_MDP", "s3cret é"},
        {"@env:ZEB_ESSAI_ABSENTE", ""},
        {"@env:ZEB_ESSAI_MAUVAIS", ""},
        {forme, "s3cret é"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(LireMotDePasseService(c.parametre), c.motDePasse) << c.parametre.toStdString();
    qunsetenv("ZEB_ESSAI_MDP");
    qunsetenv("ZEB_ESSAI_MAUVAIS");
}

} // namespace
