#pragma once
// Fixture base of the relay server module's tests: a settings folder of the test, the
// parameters document in it published for the server's stored connection parameters, and
// TCP listening on the loopback only.
#include "platform/SocketTcp.h"
#include "settings/DossierParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"
#include "settings/ImplStockageParametresConnexionServeur.h"
#include "shell/Const_Guids.h"
#include "shell/DictionnaireExtensions.h"

#include <QDir>
#include <QHostAddress>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TEssaiParametresServeurRelais : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dossier.isValid());
        parametres::DefinirDossierParametres(Dossier.path());
        AdresseEcoute = platform::AdresseEcouteTcp();
        platform::DefinirAdresseEcouteTcp(QHostAddress(QHostAddress::LocalHost));
        Document = std::make_shared<TPersistanceParametresApplicatif>(Fichier());
        TSingletonDictionnaireExtensions::AjouterExtension(
            guids::IStockageParametresConnexionServeur,
            std::make_shared<TStockageParametresConnexionServeur>(Document));
    }

    void TearDown() override
    {
        TSingletonDictionnaireExtensions::SupprimerExtension(
            guids::IStockageParametresConnexionServeur);
        platform::DefinirAdresseEcouteTcp(AdresseEcoute);
        parametres::DefinirDossierParametres(QString());
    }

    QString Fichier() const { return QDir(Dossier.path()).filePath(QStringLiteral("relais.xcfg")); }

    QTemporaryDir Dossier;
    QHostAddress AdresseEcoute;
    std::shared_ptr<TPersistanceParametresApplicatif> Document;
};
