#pragma once
// The program's parameters as the named options read them: only those before a "--"
// parameter count; parameter 0 is the executable's path.
#include <QStringList>

class TCmdLine
{
public:
    TCmdLine() = delete;

    static int ParamCount();
    static QString ParamStr(int i);
    // Parameter i is exactly "-" or "/" followed by the switch (case-sensitive).
    static bool IemeParametreEst(int i, const QString &aCommutateur);
    // The parameter after the first occurrence of the switch (empty when it is last).
    static bool ValeurParam(const QString &aCommutateur, QString &aValeur);
    static QStringList ParamsDbg();

    // The parameters to read (the process's own by default; tests set others).
    static void DefinirParametres(const QStringList &aParametres);

private:
    static QStringList &Parametres();
    static int &CompteCache();
};

// Whether the service switch is present: "svc" after "-" or "/", anywhere, in any case.
bool CommutateurServicePresent(const QStringList &aParametres);
