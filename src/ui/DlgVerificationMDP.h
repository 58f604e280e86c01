#pragma once
// The administrator's password dialog ("Connexion"): the built-in user's login, read-only,
// and the password. Enter in the password moves to "Valider"; "Valider" hands the password
// in upper case; "Annuler" or closing hands nothing. The typed text is cleared from the
// field as soon as it has been taken.
#include "users/I_AdministrationAuthentification.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class TBoutonSkin;

class TDlgVerificationMDP : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgVerificationMDP(const QString &aLogin, QWidget *aParent = nullptr);
    ~TDlgVerificationMDP() override;

    // The typed password in upper case, taken out of the field (once).
    QString PrendreMotDePasse();

    QLabel *LUserName() const { return FLUserName; }
    QLineEdit *PUserName() const { return FPUserName; }
    QLabel *Label1() const { return FLabel1; }
    QLineEdit *EditMotDePasse() const { return FEditMotDePasse; }
    TBoutonSkin *OKBtn() const { return FOKBtn; }
    TBoutonSkin *CancelBtn() const { return FCancelBtn; }

protected:
    void showEvent(QShowEvent *aEvenement) override;
    bool eventFilter(QObject *aObjet, QEvent *aEvenement) override;

private:
    QLabel *FLUserName;
    QLineEdit *FPUserName;
    QLabel *FLabel1;
    QLineEdit *FEditMotDePasse;
    TBoutonSkin *FOKBtn;
    TBoutonSkin *FCancelBtn;
    QString FMotDePasse;
};

// The dialog behind the lock's password question, over the window given.
class TDialogueVerificationMDP : public IDialogueVerificationMDP
{
public:
    explicit TDialogueVerificationMDP(QWidget *aFenetre) : FFenetre(aFenetre) {}
    bool Demander(const QString &aLogin, QString &aMotDePasse) override;

    // Called with each dialog once it is built, before it is shown (tests, screenshots).
    std::function<void(TDlgVerificationMDP &aDialogue)> SurOuverture;

private:
    QPointer<QWidget> FFenetre;
};
