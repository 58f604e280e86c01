#pragma once
// Named, levelled text traces appended to files, one line per call.
//
// Every instance is listed process-wide in creation order; the class-level forms (the same
// names with the trace's name first) act on the first listed trace of that name and do
// nothing when there is none. Instances still listed when the program ends are freed then.
// Writing never raises: any failure loses the line.
#include <QString>
#include <QVariant>
#include <initializer_list>

class TTraceSimple
{
public:
    TTraceSimple(const QString &aNomTrace, const QString &aNomFichier, bool aTraceDatee,
                 qint32 aNbNiveaux, bool aTracesDeControle);
    ~TTraceSimple();
    TTraceSimple(const TTraceSimple &) = delete;
    TTraceSimple &operator=(const TTraceSimple &) = delete;

    const QString &NomFichier() const { return FNomFichierTrace; }
    qint32 Niveau() const { return FNiveauActivation; }
    qint32 NiveauIndentation() const { return FNiveauIndentation; }
    bool TraceDatee() const { return FTraceDatee; }
    void SetTraceDatee(bool aTraceDatee) { FTraceDatee = aTraceDatee; }
    // Whether a line of that level would be written: callers with costly arguments ask first.
    bool Actif(qint32 aNiveau) const { return FNiveauActivation >= aNiveau; }

    void Activer(qint32 aNiveau);
    void Desactiver();
    void Indenter();
    void Desindenter();
    void Tracer(const QString &aTrace, qint32 aNiveau);
    // The line is built only when the level lets it through.
    void FormatterEtTracer(const QString &aFormat, std::initializer_list<QVariant> aArguments,
                           qint32 aNiveau);
    void TracerSi(const QString &aTrace, bool aCond, qint32 aNiveau);
    void Effacer();

    // Class-level forms.
    static TTraceSimple *Trouver(const QString &aNomTrace);
    static void Activer(const QString &aNomTrace, qint32 aNiveau);
    static void Desactiver(const QString &aNomTrace);
    static void Indenter(const QString &aNomTrace);
    static void Desindenter(const QString &aNomTrace);
    static void Tracer(const QString &aNomTrace, const QString &aTrace, qint32 aNiveau);
    static void FormatterEtTracer(const QString &aNomTrace, const QString &aFormat,
                                  std::initializer_list<QVariant> aArguments, qint32 aNiveau);
    static void TracerSi(const QString &aNomTrace, const QString &aTrace, bool aCond,
                         qint32 aNiveau);
    static void Effacer(const QString &aNomTrace);

private:
    void EcrireLigne(const QString &aTrace);

    QString FNomTrace;
    QString FNomFichierTrace;
    qint32 FNbNiveaux;
    qint32 FNiveauActivation = 0;
    qint32 FNiveauIndentation = 0;
    bool FTraceDatee;
    bool FTracesControle;
};
