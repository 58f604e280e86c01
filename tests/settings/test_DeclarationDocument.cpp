// A parameters document that declares another encoding than the program's is saved as the
// program writes its own: UTF-8 under its own declaration, so that every text it held
// survives the save and reads back the same.
#include "FixtureParametres.h"
#include "settings/ImplPersistanceParametresApplicatif.h"

#include <QDomDocument>

namespace
{

class DocumentDeclaration : public FixtureParametres
{
protected:
    QString Fichier() const { return CheminParametres("zeb.xcfg"); }
};

QString TexteDuPort(const TPersistanceParametresApplicatif &aDocument)
{
    return aDocument.DocumentElement()
        .firstChildElement("ParametresConnexionServeur")
        .firstChildElement("PortTCP")
        .text();
}

TEST_F(DocumentDeclaration, SavedDocumentReadsBackTheSameTextsWhateverEncodingItDeclared)
{
    // Non-ASCII characters as character references: every declared encoding reads them.
    const QString attendu = QString::fromUtf8("€é");
    for (const char *declaration :
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
          "<?xml version=\"1.0\" encoding=\"UTF-7\"?>",
          "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "<?xml version=\"1.0\"?>", ""}) {
        SCOPED_TRACE(declaration);
        EcrireFichier(Fichier(), QByteArray(declaration) +
                                     "<ROOT><ParametresConnexionServeur><PortTCP>&#x20AC;&#xE9;"
                                     "</PortTCP></ParametresConnexionServeur></ROOT>");
        TPersistanceParametresApplicatif document(Fichier());
        ASSERT_EQ(TexteDuPort(document), attendu);

        // Saved twice, as a run of the program and the next one would.
        ASSERT_TRUE(document.Enregistrer());
        TPersistanceParametresApplicatif relu(Fichier());
        ASSERT_TRUE(relu.Enregistrer());
        TPersistanceParametresApplicatif reluDeNouveau(Fichier());
        EXPECT_TRUE(reluDeNouveau.DerniereSauvegarde().isEmpty());
        EXPECT_EQ(TexteDuPort(reluDeNouveau), attendu);
        const QByteArray enregistre = LireFichier(Fichier());
        EXPECT_TRUE(enregistre.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>"))
            << enregistre.constData();
        EXPECT_EQ(enregistre.count("<?xml"), 1);
    }
}

} // namespace
