#pragma once
// The ANSI code page of the peers (Windows-1252): conversions used by every ANSI text field.
// A character that the code page cannot hold becomes '?'.
#include <QByteArray>
#include <QString>

QByteArray VersAnsi(const QString &aTexte);
QString DepuisAnsi(const char *aOctets, qsizetype aTaille);
