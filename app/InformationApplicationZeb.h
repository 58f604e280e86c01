#pragma once
// The relay edition's application information: product "ZEB", version 20.0.1.11.
#include "shell/I_InformationApplication.h"

class TInformationApplicationZeb : public IInformationApplicationZEB
{
public:
    TInformationApplicationZeb();
    QString CodeProduit() const override { return QStringLiteral("ZEB"); }
    QString NomApplication() const override { return FNom; }
    QString NomCourt() const override { return QStringLiteral("RELAIS"); }
    TypeVersion Version() const override { return FVersion; }
    QString VersionFormatee(const QString &aPrefixe, int aNombre) const override;
    QString Copyright() const override;

    // Formats any version the way titles show it (20 gives the year 2011).
    static QString FormaterVersion(const TypeVersion &aVersion, const QString &aPrefixe,
                                   int aNombre);

private:
    QString FNom;
    TypeVersion FVersion;
};
