#include "InformationApplicationZeb.h"

#include "Const_Application.h"

#include <QStringList>

TInformationApplicationZeb::TInformationApplicationZeb()
    : FNom(platform::Texte(ressources::Relais) + QLatin1Char(' ') +
           platform::Texte(ressources::ProduitZEB)),
      FVersion{{20, 0, 1, 11}, QStringLiteral("ZEB")}
{
}

QString TInformationApplicationZeb::VersionFormatee(const QString &aPrefixe, int aNombre) const
{
    return FormaterVersion(FVersion, aPrefixe, aNombre);
}

QString TInformationApplicationZeb::FormaterVersion(const TypeVersion &aVersion,
                                                    const QString &aPrefixe, int aNombre)
{
    QString texte = aPrefixe.isEmpty() ? QStringLiteral("ZEB") : aPrefixe;
    // An empty version counts as 0 and gives 1994.
    const int premier = aVersion.Nombres.value(0);
    // The offset changes after 16: 10 gives 2004, 21 gives 2012.
    texte += QLatin1Char(' ') + QString::number(premier + (premier > 16 ? 1991 : 1994));
    if (aNombre > 1) {
        QStringList nombres;
        for (int i = 1; i < aNombre && i < aVersion.Nombres.size(); ++i)
            nombres << QString::number(aVersion.Nombres[i]);
        texte += QStringLiteral(" - ") + nombres.join(QLatin1Char('.'));
    }
    return texte;
}

QString TInformationApplicationZeb::Copyright() const
{
    return platform::Texte(ressources::CopyrightZEB);
}
