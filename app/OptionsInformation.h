#pragma once
// The two options that only inform and end the program: --help and --version. They are read
// before anything else starts, so that they work without a display, settings or network.
#include <QString>
#include <QStringList>
#include <optional>

// The text to print for the first --help or --version among aParametres (the program's
// parameters without its path; those after "--" are not read), or nothing when neither is
// there and the program runs as usual.
std::optional<QString> TexteOptionInformation(const QStringList &aParametres);
