#pragma once
// Writer of nested object dumps: paragraphs, attributes, indentation, optional line numbers
// and time stamps, into a file or, by default, into memory.
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

class TCustomTraceur
{
public:
    using TOnTraceChangeEvent = std::function<void(TCustomTraceur *aSender, const QString &aTexte)>;

    // An existing file is written at its end, a missing one is created; without a name, or
    // when the file cannot be opened, the writer writes into memory.
    explicit TCustomTraceur(const QString &ANomFichier = QString());
    virtual ~TCustomTraceur();
    TCustomTraceur(const TCustomTraceur &) = delete;
    TCustomTraceur &operator=(const TCustomTraceur &) = delete;

    // The process-wide writer, created on first use, without a file.
    static TCustomTraceur &ParDefaut();

    // Each returns the text it wrote (empty when nothing was written).
    virtual QString TracerDebutParagraphe(const QString &ATypeParagraphe,
                                          const QString &ANomParagraphe);
    virtual QString TracerChaine(const QString &AChaine);
    virtual QString TracerChaine(const QString &AFormat,
                                 std::initializer_list<QVariant> AArguments);
    virtual QString TracerFinParagraphe(const QString &ATypeParagraphe);
    virtual QString TracerAttribut(const QString &ANomAttribut, const QString &AValeur);
    // Empties the memory, or truncates the file.
    void Effacer();

    bool Actif() const { return FActif; }
    void SetActif(bool aActif) { FActif = aActif; }
    qint32 Indentation() const { return FIndentation; }
    void SetIndentation(qint32 aIndentation) { FIndentation = aIndentation < 0 ? 0 : aIndentation; }
    qint32 TailleIndent() const { return FTailleIndent; }
    void SetTailleIndent(qint32 aTaille)
    {
        FTailleIndent = aTaille < 1 ? 1 : (aTaille > 8 ? 8 : aTaille);
    }
    QIODevice *Stream() const { return FStream.get(); }
    bool EnMemoire() const { return FEnMemoire; }
    qint32 LigneCourante() const { return FLigneCourante; }
    void SetAvecNumerosDeLigne(bool a) { FAvecNumerosDeLigne = a; }
    void SetAvecDateEtHeure(bool a) { FAvecDateEtHeure = a; }
    void SetOnTraceChangeEvent(TOnTraceChangeEvent aEvent)
    {
        FOnTraceChangeEvent = std::move(aEvent);
    }

private:
    bool FActif = true;
    qint32 FIndentation = 0;
    qint32 FTailleIndent = 2;
    std::unique_ptr<QIODevice> FStream;
    qint32 FLigneCourante = 0;
    bool FAvecNumerosDeLigne = false;
    bool FAvecDateEtHeure = false;
    TOnTraceChangeEvent FOnTraceChangeEvent;
    bool FEnMemoire = true;
    int FVerrou = -1; // descriptor holding the exclusive lock of the file
};
