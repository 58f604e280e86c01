#pragma once
// A translated text: its key, the resource it replaces in which module, and its value.
#include <QString>
#include <functional>

class QTranslator;

// The handle of a loaded language module (null when none).
using THandleModule = const QTranslator *;

struct TTraduction {
    QString Cle;
    QString IdentRessource;
    THandleModule Module = nullptr;
    QString Valeur;
};

// Where the language change writes its trace lines (none when empty).
using TTraceLangue = std::function<void(const QString &)>;
