// The main server's version as its host record carries it, read for the version check.
#include "relay/OvClientRelais.h"

#include <gtest/gtest.h>

TEST(VersionHostServeur, QuatreNumerosEtNomDeLApplication)
{
    struct Cas {
        quint32 Numeros[4];
        QList<quint8> Attendus;
    };
    const Cas cas[] = {
        {{20, 0, 1, 11}, {20, 0, 1, 11}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        // A number beyond a byte is read as the largest a version may hold.
        {{256, 1, 70000, 255}, {255, 1, 255, 255}},
    };
    for (const Cas &c : cas) {
        TypeNetVersion net;
        net.NomApplication.DefinirTexte(QStringLiteral("ZEB"));
        net.NoVersion = c.Numeros[0];
        net.NoSousVersion = c.Numeros[1];
        net.NoRelease = c.Numeros[2];
        net.NoSousRelease = c.Numeros[3];
        const TypeVersion v = VersionDepuisNetVersion(net);
        EXPECT_EQ(v.Nombres, c.Attendus);
        EXPECT_EQ(v.NomApplication, QStringLiteral("ZEB"));
    }
}
