#pragma once
// The connection parameters panel of the main window: the relay's listening ports for
// outside clients (UDP for the clients' automatic search, TCP for direct connections) and
// the machine's IPv4 addresses. A port is changed by clicking its value (an entry opens in
// place: Enter confirms, Escape or a click on a value cancels); "Réinitialiser les
// paramètres" goes back to the default ports. Ports change only while the relay server is
// stopped; a new port is used at the next start. The server's connection parameters are
// saved when the panel goes.
#include "ui/I_AffichageTemporaire.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class IAdministrationGestionPublication;
class IActivationServeur;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TBandeauTitre;
class TBoutonSkin;
class TPanelValeur;

class TFicheParametresConnexion : public QWidget, public IAffichageTemporaire
{
    Q_OBJECT

public:
    enum TagPort { PortUdp = 0, PortTcp = 1 };

    // Neither is owned; both outlive the panel (either may be missing: nothing to show).
    TFicheParametresConnexion(IActivationServeur *aServeur,
                              std::shared_ptr<IAdministrationGestionPublication> aPublication,
                              QWidget *aParent = nullptr);
    ~TFicheParametresConnexion() override;

    void RafraichirAffichage() override;

    // The machine's IPv4 addresses from its network interfaces, loopback left out.
    static QStringList AdressesIPv4Machine();
    // Shows these addresses under "Adresse IP :" or "Adresses IP :".
    void AfficherAdresses(const QStringList &aAdresses);

    // ---- Commands (the panel's clicks call these) ----
    void PanelSaisiePortClick(int aTag);
    void SortieSiEnSaisie();
    void BtnDefautClick();
    void ListAdressesIpListBoxClick();
    void CBChargerBaseClick();

    // ---- What the panel shows (tests, screenshots) ----
    TBandeauTitre *PanelTitreConnections() const { return FTitre; }
    QLabel *LabelMessage() const { return FLabelMessage; }
    TBoutonSkin *BtnDefaut() const { return FBtnDefaut; }
    TPanelValeur *PanelSaisiePort(int aTag) const { return FPanelsPort[aTag]; }
    QLabel *LabelPortDEcoute(int aTag) const { return FLabelsPort[aTag]; }
    QLabel *LabelCommentaire(int aTag) const { return FLabelsCommentaire[aTag]; }
    QLabel *LabelAdresseIP() const { return FLabelAdresseIP; }
    QListWidget *ListAdressesIp() const { return FListAdressesIp; }
    QLabel *LabelPortTCP() const { return FLabelPortTCP; }
    QLabel *LabelValeurPortTCP() const { return FLabelValeurPortTCP; }
    QGroupBox *GroupBoxOptions() const { return FGroupBoxOptions; }
    // The in-place entry (nullptr when none is open).
    QLineEdit *Saisie() const { return FSaisie; }

protected:
    bool eventFilter(QObject *aObjet, QEvent *aEvenement) override;

private:
    // Every caption and label again, from the current language.
    void Retraduire();
    QWidget *CreerPanelHaut();
    QWidget *CreerGroupePort(int aTag);
    QWidget *CreerAdresses();
    void ConfirmerSaisie();
    void FermerSaisie();
    QString Port(int aTag) const;
    bool ServeurActif() const;

    IActivationServeur *FServeur;
    std::shared_ptr<IAdministrationGestionPublication> FPublication;
    TBandeauTitre *FTitre = nullptr;
    QLabel *FLabelMessage = nullptr;
    TBoutonSkin *FBtnDefaut = nullptr;
    TPanelValeur *FPanelsPort[2] = {};
    QLabel *FLabelsPort[2] = {};
    QLabel *FLabelsCommentaire[2] = {};
    QLabel *FLabelAdresseIP = nullptr;
    QListWidget *FListAdressesIp = nullptr;
    QLabel *FLabelPortTCP = nullptr;
    QLabel *FLabelValeurPortTCP = nullptr;
    QGroupBox *FGroupBoxOptions = nullptr;
    QCheckBox *FCBChargerBase = nullptr;
    QLineEdit *FSaisie = nullptr;
    int FTagSaisie = PortUdp;
};
