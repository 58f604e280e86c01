// Registry store: the system registry's limits on key paths (512 levels, names of 255
// characters). A damaged store holding a deeper key used to take minutes to read (each level
// was created again from the whole path); it is now refused like any unreadable store.
#include "platform/RegistreStockage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace
{

class RegistreStockageLimites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDossier.isValid());
        DefinirDossierRegistre(PorteeRegistre::Utilisateur, FDossier.path());
    }
    void TearDown() override { DefinirDossierRegistre(PorteeRegistre::Utilisateur, QString()); }

    static void EcrireStore(const QByteArray &aOctets)
    {
        QFile f(FichierRegistre(PorteeRegistre::Utilisateur));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(aOctets), aOctets.size());
    }
    static QByteArray LireStore()
    {
        QFile f(FichierRegistre(PorteeRegistre::Utilisateur));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A store holding one key with one string value.
    static QByteArray StoreAvecCle(const QString &aCle)
    {
        const QJsonObject valeur{{"V", QJsonObject{{"REG_SZ", "x"}}}};
        return QJsonDocument(QJsonObject{{aCle, valeur}}).toJson();
    }
    static QString Chemin(int aNiveaux, int aLongueurNom = 1)
    {
        return QStringList(aNiveaux, QString(aLongueurNom, u'k')).join(u'\\');
    }

    QTemporaryDir FDossier;
};

TEST_F(RegistreStockageLimites, StoredKeyBeyondTheLimitsMakesTheStoreUnreadable)
{
    struct Cas {
        int niveaux;
        int longueurNom;
        bool lisible;
    };
    const Cas cas[] = {
        {512, 1, true}, {513, 1, false}, {5000, 1, false}, {3, 255, true}, {3, 256, false}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.niveaux << " levels of " << c.longueurNom);
        const QString cle = Chemin(c.niveaux, c.longueurNom);
        const QByteArray store = StoreAvecCle(cle);
        EcrireStore(store);
        TRegistreStockage stockage(PorteeRegistre::Utilisateur);
        EXPECT_EQ(stockage.LireChaine(cle, "V"), c.lisible ? "x" : "");
        EXPECT_EQ(stockage.CodeErreur(),
                  c.lisible ? ERREUR_REGISTRE_AUCUNE : ERREUR_REGISTRE_DONNEES_INVALIDES);
        if (!c.lisible) {
            // Writes refuse to replace a store they cannot read.
            EXPECT_FALSE(stockage.EcrireChaine("Autre", "V", "y"));
            EXPECT_TRUE(LireStore() == store);
        }
    }
}

TEST_F(RegistreStockageLimites, KeyBeyondTheLimitsIsNotCreated)
{
    TRegistreStockage stockage(PorteeRegistre::Utilisateur);
    ASSERT_TRUE(stockage.EcrireChaine("Garde", "V", "x"));
    const QByteArray avant = LireStore();
    for (const QString &cle : {Chemin(513), Chemin(2, 256)}) {
        EXPECT_FALSE(stockage.OuvrirCle(cle, true));
        EXPECT_FALSE(stockage.EcrireChaine(cle, "V", "x"));
        EXPECT_FALSE(stockage.EcrireEntier32(cle, "V", 1));
        EXPECT_FALSE(stockage.EcrireMultiChaine(cle, "V", {"x"}));
        EXPECT_EQ(stockage.CodeErreur(), ERREUR_REGISTRE_DONNEES_INVALIDES);
    }
    EXPECT_TRUE(LireStore() == avant);
    // Within the limits, the deepest key is created with every level above it.
    ASSERT_TRUE(stockage.EcrireChaine(Chemin(512), "V", "x"));
    EXPECT_EQ(stockage.LireChaine(Chemin(512), "V"), "x");
    EXPECT_EQ(stockage.SousCles(Chemin(511)), QStringList{"k"});
}

} // namespace
