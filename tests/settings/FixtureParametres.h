/*
 * SetUp points both registry scopes and the settings folder at subfolders of a fresh temporary
 * folder, and TearDown hands empty paths back to the same setters. A derived fixture must call
 * this SetUp before it touches the registry or the settings.
 */
#pragma once
// Every settings test runs with the registry store and the settings folder in a temporary
// folder of its own.
#include "platform/RegistreStockage.h"
#include "settings/DossierParametres.h"
#include "settings/Registre.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &aTexte, std::ostream *aFlux)
{
    *aFlux << '"' << aTexte.toStdString() << '"';
}

class FixtureParametres : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        QDir().mkpath(Chemin("machine"));
        QDir().mkpath(Chemin("utilisateur"));
        QDir().mkpath(Chemin("parametres"));
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, Chemin("machine"));
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur,
                                         Chemin("utilisateur"));
        parametres::DefinirDossierParametres(Chemin("parametres"));
    }
    void TearDown() override
    {
        // Released first, while the registry folders still point at the temporary folder.
        registre::LibererRegistre();
        parametres::DefinirDossierParametres(QString());
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Machine, QString());
        platform::DefinirDossierRegistre(platform::PorteeRegistre::Utilisateur, QString());
    }

    QString Chemin(const QString &aNom) const { return FDossier.filePath(aNom); }
    QString CheminParametres(const QString &aNom) const
    {
        return QDir(Chemin("parametres")).filePath(aNom);
    }

    // Replaces existing content. A failed ASSERT leaves only this function, and the calling test
    // goes on.
    static void EcrireFichier(const QString &aChemin, const QByteArray &aContenu)
    {
        QFile fichier(aChemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(fichier.write(aContenu), aContenu.size());
    }
    // A missing file and an empty one both give an empty array; use QFileInfo::exists to tell them
    // apart.
    static QByteArray LireFichier(const QString &aChemin)
    {
        QFile fichier(aChemin);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

    // Its destructor deletes the folder and its content, after TearDown has run.
    QTemporaryDir FDossier;
};
