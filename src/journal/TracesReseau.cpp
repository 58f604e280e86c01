/*
 * Creates the two network traces, with files named after the program, and sets their levels. Each
 * name is looked up first, so a repeated call leaves an existing trace with its file and level
 * untouched, even if another folder is given.
 */
#include "journal/TracesReseau.h"

#include "journal/TraceSimple.h"
#include "platform/Environnement.h"
#include "platform/RegistreStockage.h"

#include <QDir>

namespace journal
{

namespace
{

// Level of the transfer-time trace: a built-in setting, off.
constexpr qint32 NiveauTraceTempsTransfertFlux = 0;

} // namespace

void InitialiserTracesReseau(const QString &aDossier)
{
    const QString dossier = aDossier.isEmpty() ? platform::DossierExecutable() : aDossier;
    QString nom = platform::NomExecutable();
    if (nom.isEmpty())
        nom = QStringLiteral("zebrelais");
    const QDir d(dossier);

    if (!TTraceSimple::Trouver(NomTraceReseau)) {
        // The pointer need not be kept: the constructor lists the trace, and that list frees it at
        // program end.
        auto *trace = new TTraceSimple(
            NomTraceReseau, d.filePath(nom + QStringLiteral(".Reseau.traces")), true, 9, true);
        platform::TRegistreStockage registre(platform::PorteeRegistre::Machine);
        // The value is read at creation only. With 3, lines of levels 1 to 3 are written and level
        // 4 is dropped.
        trace->Activer(static_cast<qint32>(
            registre.LireEntier32(QStringLiteral("Software\\Orvane\\Traces"), NomTraceReseau, 0)));
    }
    if (!TTraceSimple::Trouver(NomTraceTempsTransfertFlux)) {
        auto *trace = new TTraceSimple(
            NomTraceTempsTransfertFlux,
            d.filePath(nom + QStringLiteral(".TempsTransfertFlux.traces")), true, 2, true);
        // A new trace already has level 0, so with this constant Activer returns at once and
        // writes nothing.
        trace->Activer(NiveauTraceTempsTransfertFlux);
    }
}

} // namespace journal
