#pragma once
// Windows of the connection sequence without a display. A headless window only remembers
// whether it is shown and enabled. The headless password dialog, once shown enabled and
// when not running as a service, asks the extended user code and the password on the
// terminal (the password without echo), reading standard input without blocking the event
// loop; the answer is validated, the end of input cancels.
#include "relay/I_FenetresRelais.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class IGestionVerificationMDPReseau;
class QSocketNotifier;

class TFenetreSansEcran : public IFenetreRelais
{
public:
    void Afficher() override { FVisible = true; }
    void Masquer() override { FVisible = false; }
    void Activer(bool aActive) override { FActive = aActive; }
    bool Visible() const override { return FVisible; }
    bool Active() const { return FActive; }

private:
    bool FVisible = false;
    bool FActive = true;
};

class TDialogueMotDePasseSansEcran : public QObject, public TFenetreSansEcran
{
    Q_OBJECT

public:
    // aDescripteur: where the answers are read (standard input by default); aEstTerminal
    // tells whether it is a terminal (isatty by default).
    explicit TDialogueMotDePasseSansEcran(IGestionVerificationMDPReseau &aGestion,
                                          int aDescripteur = 0,
                                          std::function<bool()> aEstTerminal = {});
    ~TDialogueMotDePasseSansEcran() override;

    void Afficher() override;
    void Masquer() override;
    void Activer(bool aActive) override;

    // Whether the questions are being asked on the terminal.
    bool QuestionEnCours() const { return FNotification != nullptr; }
    // Where the questions are written (standard output by default).
    std::function<void(const QString &)> EcrireQuestion;

private:
    void MettreAJour();
    void Commencer();
    void Terminer();
    void Lire();
    void TraiterLigne(const QString &aLigne);
    void Echo(bool aActif);

    IGestionVerificationMDPReseau &FGestion;
    int FDescripteur;
    std::function<bool()> FEstTerminal;
    QSocketNotifier *FNotification = nullptr;
    QByteArray FTampon;
    bool FMotDePasseDemande = false;
    bool FEchoCoupe = false;
    QString FLoginEtendu;
};
