/*
 * Checks the relay's identity texts without starting a process. The service tests turn an
 * installation folder into a CRC by a local bitwise computation and compare it with the identifier
 * and title the application builds; fixed values then guard against both computations being wrong
 * in the same way. The remaining tests check how version numbers become display text.
 */
#include "ApplicationRelais.h"
#include "InformationApplicationZeb.h"

#include <gtest/gtest.h>

namespace
{
// Bit-by-bit CRC-32 from the polynomial, initial value 0, no final inversion: an
// independent computation of what the service identity must contain.
quint32 CrcBitParBit(const QString &texte)
{
    quint32 crc = 0;
    // Each UTF-16 unit is fed low byte first, then high byte: "/" gives 0x2F, then 0x00. Swapping
    // the two would change the result.
    for (QChar c : texte)
        for (int octet : {c.unicode() & 0xFF, c.unicode() >> 8}) {
            crc ^= static_cast<quint32>(octet);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
        }
    return crc;
}
} // namespace

TEST(ServiceIdentity, IdentifierIsVersionAndCrcOfTheFolder)
{
    const QString dossiers[] = {"/opt/zebrelais/", "/opt/zebrelais2/", "/srv/relais é/", "/"};
    for (const QString &dossier : dossiers) {
        SCOPED_TRACE(dossier.toStdString());
        // QString::number adds no leading zeros, so a CRC below 0x10000000 gives fewer than eight
        // digits in the identifier.
        const QString crc = QString::number(CrcBitParBit(dossier), 16).toUpper();
        EXPECT_EQ(TApplicationRelaisZeb::IdentifiantService(dossier),
                  "RelaisZEB200" + crc + "Service");
        EXPECT_EQ(TApplicationRelaisZeb::TitreService(dossier), "Relais ZEB 200 " + crc);
    }
}

TEST(ServiceIdentity, KnownValueOfTheCrcForm)
{
    // Values computed outside the program for the UTF-16LE bytes of the folder.
    EXPECT_EQ(TApplicationRelaisZeb::IdentifiantService("/"), "RelaisZEB200121C386DService");
    EXPECT_EQ(TApplicationRelaisZeb::IdentifiantService("/opt/zebrelais/"),
              "RelaisZEB20048D56851Service");
}

TEST(ServiceIdentity, SameFolderSameIdentifierTwoFoldersDiffer)
{
    EXPECT_EQ(TApplicationRelaisZeb::IdentifiantService("/opt/a/"),
              TApplicationRelaisZeb::IdentifiantService("/opt/a/"));
    EXPECT_NE(TApplicationRelaisZeb::IdentifiantService("/opt/a/"),
              TApplicationRelaisZeb::IdentifiantService("/opt/b/"));
}

TEST(InformationApplication, VersionFormatting)
{
    struct Cas {
        QList<quint8> nombres;
        QString prefixe;
        int nombre;
        QString attendu;
    };
    // The count includes the first number. With 20, 0, 1, 11, count 4 appends "0.1.11" and count 2
    // only "0", while counts 1 and 0 append nothing.
    const Cas cas[] = {
        {{20, 0, 1, 11}, "", 1, "ZEB 2011"},
        {{20, 0, 1, 11}, "", 4, "ZEB 2011 - 0.1.11"},
        {{20, 0, 1, 11}, "Relais", 2, "Relais 2011 - 0"},
        {{16, 2, 3}, "", 3, "ZEB 2010 - 2.3"},
        {{17, 0}, "", 0, "ZEB 2008"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(
            TInformationApplicationZeb::FormaterVersion({c.nombres, "ZEB"}, c.prefixe, c.nombre),
            c.attendu);
}

TEST(InformationApplication, IdentityOfTheRelayEdition)
{
    TInformationApplicationZeb information;
    EXPECT_EQ(information.CodeProduit(), "ZEB");
    EXPECT_EQ(information.NomApplication(), "Relais ZEB");
    EXPECT_EQ(information.NomCourt(), "RELAIS");
    EXPECT_EQ(information.Version().Texte(), "20.0.1.11");
}
