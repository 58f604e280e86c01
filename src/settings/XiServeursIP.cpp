/*
 * Keeps the process's table of known servers, sorted by two indexes that share one
 * case-insensitive text comparison. The outside entries are found through the unique key, then
 * overwritten or added.
 */
#include "settings/XiServeursIP.h"

#include <QCollator>
#include <QLocale>

int ComparerTexteSansCasse(const QString &aGauche, const QString &aDroite)
{
    // Built once, at the first call, with the system locale of that moment.
    static const QCollator collateur = [] {
        QCollator c{QLocale::system()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int c = collateur.compare(aGauche, aDroite);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TXiServeursIP::TXiServeursIP() : TXi<TypeServeursIP>(QStringLiteral("ServeursIP"))
{
    // The declaration order fixes the index numbers: ParNomMachine relies on this one being 0 and
    // ParCle on the next being 1.
    DeclIndexNonUnique([](const TypeServeursIP &a, const TypeServeursIP &b, bool) {
        return ComparerTexteSansCasse(a.NomMachine.Texte(), b.NomMachine.Texte());
    });
    DeclIndexUnique([](const TypeServeursIP &a, const TypeServeursIP &b, bool partiel) {
        int c = XiComparer(a.HorsEtablissement, b.HorsEtablissement);
        // A partial comparison stops after the first key part, so it treats the outside entries as
        // equal to one another.
        if (c != 0 || partiel)
            return c;
        c = XiComparer(a.NumeroEtablissement, b.NumeroEtablissement);
        if (c != 0)
            return c;
        c = ComparerTexteSansCasse(a.NomMachine.Texte(), b.NomMachine.Texte());
        if (c != 0)
            return c;
        return ComparerTexteSansCasse(a.NomPort.Texte(), b.NomPort.Texte());
    });
}

quint32 TXiServeursIP::EnregistrerServeurHorsEtablissement(quint32 aNumero,
                                                           const TypeServeursIP &aServeur)
{
    // The first entry at or after {outside, aNumero, no machine name}.
    auto position = ParCle()->ItererDepuis(TypeServeursIP::Creer(true, aNumero, {}, {}, {}));
    if (position.Suivant()) {
        const TypeServeursIP &trouve = position.Article();
        // The iterator may land on a later key: looking for 1 when only outside entry 2 exists
        // finds 2, which must not be overwritten.
        if (trouve.HorsEtablissement && trouve.NumeroEtablissement == aNumero) {
            const quint32 numero = position.Numero();
            return Modifier(numero, aServeur) ? numero : 0;
        }
    }
    // aNumero serves only for the search; aServeur is stored as given. It must carry the outside
    // flag and the same number, or the next call won't find it.
    return Ajouter(aServeur);
}

TXiServeursIP &ServeursIP()
{
    static TXiServeursIP table;
    return table;
}

void RecreerServeursIP()
{
    ServeursIP().Vider();
}
