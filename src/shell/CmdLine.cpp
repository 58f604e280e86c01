/*
 * Answers questions about the program's parameters from one shared list, filled from the
 * application object when needed or replaced through DefinirParametres. ParamCount sets the limit
 * at a lone "--", ParamStr enforces it, and the switch lookups read through ParamStr, so they see
 * nothing beyond it; ParamsDbg returns what follows. CommutateurServicePresent works on the list
 * it is given and does not stop at "--".
 */
#include "shell/CmdLine.h"

#include <QCoreApplication>

QStringList &TCmdLine::Parametres()
{
    static QStringList parametres;
    // An empty list is tried again at the next call, so a call made before the application object
    // exists does not fix the result.
    if (parametres.isEmpty() && QCoreApplication::instance())
        parametres = QCoreApplication::arguments();
    return parametres;
}

int &TCmdLine::CompteCache()
{
    static int compte = 0;
    return compte;
}

void TCmdLine::DefinirParametres(const QStringList &aParametres)
{
    Parametres() = aParametres;
    // The cached count belongs to the previous list.
    CompteCache() = 0;
}

int TCmdLine::ParamCount()
{
    if (CompteCache() >= 1)
        return CompteCache();
    const QStringList &parametres = Parametres();
    int compte = 0;
    for (int i = 1; i < parametres.size() && parametres[i] != QLatin1String("--"); ++i)
        ++compte;
    // A count of 0 is not cached, since the list may still be waiting for the application object.
    if (compte >= 1)
        CompteCache() = compte;
    return compte;
}

QString TCmdLine::ParamStr(int i)
{
    if (i < 0 || i > ParamCount())
        return QString();
    return Parametres().value(i);
}

bool TCmdLine::IemeParametreEst(int i, const QString &aCommutateur)
{
    const QString parametre = ParamStr(i);
    return parametre == QLatin1Char('-') + aCommutateur ||
           parametre == QLatin1Char('/') + aCommutateur;
}

bool TCmdLine::ValeurParam(const QString &aCommutateur, QString &aValeur)
{
    for (int i = 0; i <= ParamCount(); ++i)
        if (IemeParametreEst(i, aCommutateur)) {
            aValeur = ParamStr(i + 1);
            return true;
        }
    return false;
}

QStringList TCmdLine::ParamsDbg()
{
    const QStringList &parametres = Parametres();
    const qsizetype separateur = parametres.indexOf(QStringLiteral("--"), 1);
    return separateur < 0 ? QStringList() : parametres.mid(separateur + 1);
}

bool CommutateurServicePresent(const QStringList &aParametres)
{
    for (int i = 1; i < aParametres.size(); ++i) {
        const QString &p = aParametres[i];
        if ((p.startsWith(QLatin1Char('-')) || p.startsWith(QLatin1Char('/'))) &&
            p.mid(1).compare(QLatin1String("svc"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
