/*
 * Asks for the extended user code and the password on a terminal, driven by the Qt event loop.
 * Every change of visibility or enabling ends in MettreAJour, which starts or stops the questions.
 * While they run, a socket notifier calls Lire, which cuts the incoming bytes into lines for
 * TraiterLigne: the first line is the code, the second the password. FNotification is set exactly
 * while questions are being asked. The outcome goes back through Valider or Annuler.
 */
#include "relay/FenetresSansEcran.h"

#include "relay/Const_RelaisClient.h"
#include "relay/I_PersonnalisationRelais.h"
#include "shell/ServiceNTOrvane.h"

#include <QSocketNotifier>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

TDialogueMotDePasseSansEcran::TDialogueMotDePasseSansEcran(IGestionVerificationMDPReseau &aGestion,
                                                           int aDescripteur,
                                                           std::function<bool()> aEstTerminal)
    : FGestion(aGestion), FDescripteur(aDescripteur), FEstTerminal(std::move(aEstTerminal))
{
    if (!FEstTerminal)
        FEstTerminal = [this] { return isatty(FDescripteur) == 1; };
    EcrireQuestion = [](const QString &aTexte) {
        std::fputs(aTexte.toUtf8().constData(), stdout);
        std::fflush(stdout);
    };
    TFenetreSansEcran::Masquer();
}

TDialogueMotDePasseSansEcran::~TDialogueMotDePasseSansEcran()
{
    // Turns the echo back on if the dialog dies while the password is being typed.
    Terminer();
}

void TDialogueMotDePasseSansEcran::Afficher()
{
    TFenetreSansEcran::Afficher();
    MettreAJour();
}

void TDialogueMotDePasseSansEcran::Masquer()
{
    TFenetreSansEcran::Masquer();
    MettreAJour();
}

void TDialogueMotDePasseSansEcran::Activer(bool aActive)
{
    TFenetreSansEcran::Activer(aActive);
    MettreAJour();
}

void TDialogueMotDePasseSansEcran::MettreAJour()
{
    // Compared with the current state below, so showing or enabling twice does not ask the
    // question again.
    const bool attendue = Visible() && Active() && !TServiceNTOrvane::Instance().EstLance();
    if (attendue && !QuestionEnCours())
        Commencer();
    else if (!attendue && QuestionEnCours())
        Terminer();
}

void TDialogueMotDePasseSansEcran::Commencer()
{
    // Without a terminal nothing is asked and nothing is cancelled; FNotification stays null, so
    // the next window change tests again.
    if (!FEstTerminal())
        return;
    FTampon.clear();
    FMotDePasseDemande = false;
    QString code, codeEtendu;
    bool drapeau = false;
    FGestion.ValeursParDefaut(code, codeEtendu, drapeau);
    // Kept as the answer if the user just presses Enter. The other two default values are not used
    // here.
    FLoginEtendu = codeEtendu;
    FNotification = new QSocketNotifier(FDescripteur, QSocketNotifier::Read, this);
    connect(FNotification, &QSocketNotifier::activated, this, [this] { Lire(); });
    EcrireQuestion(
        platform::Texte(ressources::RC_CodeUtilisateurEtendu) +
        (FLoginEtendu.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(FLoginEtendu)) +
        QStringLiteral(" : "));
}

void TDialogueMotDePasseSansEcran::Terminer()
{
    // Comes before the early return, so the terminal gets its echo back whatever the state of the
    // notifier.
    if (FEchoCoupe)
        Echo(true);
    if (!FNotification)
        return;
    FNotification->setEnabled(false);
    // Deferred because Terminer can run inside the notifier's own signal, through Lire.
    FNotification->deleteLater();
    FNotification = nullptr;
    FTampon.clear();
}

void TDialogueMotDePasseSansEcran::Echo(bool aActif)
{
    termios attributs{};
    // On a pipe or a file there is no echo to change, and FEchoCoupe keeps its value.
    if (!isatty(FDescripteur) || tcgetattr(FDescripteur, &attributs) != 0)
        return;
    if (aActif)
        attributs.c_lflag |= ECHO;
    else
        attributs.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(FDescripteur, TCSANOW, &attributs);
    FEchoCoupe = !aActif;
}

void TDialogueMotDePasseSansEcran::Lire()
{
    char octets[256];
    // Called when the descriptor is readable. One read may bring part of a line or several lines,
    // hence the buffer.
    const ssize_t lus = ::read(FDescripteur, octets, sizeof(octets));
    if (lus <= 0) {
        // End of input: nobody will answer.
        Terminer();
        // Called once the question is closed, so a window hidden in response finds nothing left to
        // stop.
        FGestion.Annuler();
        return;
    }
    FTampon.append(octets, qsizetype(lus));
    qsizetype fin;
    // TraiterLigne may end the questions, so the state is tested before each line. "SPR\nx\n" read
    // at once gives the code, then the password, and the loop stops.
    while (QuestionEnCours() && (fin = FTampon.indexOf('\n')) >= 0) {
        QByteArray ligne = FTampon.left(fin);
        FTampon.remove(0, fin + 1);
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        TraiterLigne(QString::fromUtf8(ligne));
    }
}

void TDialogueMotDePasseSansEcran::TraiterLigne(const QString &aLigne)
{
    if (!FMotDePasseDemande) {
        // A blank code keeps the proposed one; the password, in contrast, is passed on untrimmed
        // and may be empty.
        if (!aLigne.trimmed().isEmpty())
            FLoginEtendu = aLigne.trimmed();
        FMotDePasseDemande = true;
        Echo(false);
        EcrireQuestion(platform::Texte(ressources::RC_MotDePasse) + QStringLiteral(" : "));
        return;
    }
    Echo(true);
    // The user's Enter was not echoed, so the cursor is still on the prompt line.
    EcrireQuestion(QStringLiteral("\n"));
    // Copied because Valider may show the dialog again, and Commencer then overwrites
    // FLoginEtendu.
    const QString login = FLoginEtendu;
    Terminer();
    FGestion.Valider(login, aLigne);
}
