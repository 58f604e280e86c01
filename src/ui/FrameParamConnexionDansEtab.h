#pragma once
// The client window's view "Dans l'établissement": the main servers that answer presence
// requests on the UDP port shown (which can be changed or reset), the servers reached by
// address or domain name, and the buttons that place a desktop shortcut to the selected
// server or connect to it. A click in one list clears the other; the buttons work only with
// one row selected while the UDP transport is active.
#include "ui/I_ActualisableClient.h"

#include <QWidget>

class ICommuniquantReseau;
class QLabel;
class QLineEdit;
class TBoutonSkin;
class TEcranClient;
class TListeServeursIP;
class TListeSkin;
class TModeleServeursPresents;
class TOvClientRelais;
class TPanelSkin;

class TFrameParamConnexionDansEtab : public QWidget,
                                     public IAvecGestionClient,
                                     public IActualisableClient
{
    Q_OBJECT

public:
    explicit TFrameParamConnexionDansEtab(TEcranClient &aEcran, QWidget *aParent = nullptr);
    ~TFrameParamConnexionDansEtab() override;

    // ---- IAvecGestionClient, IActualisableClient ----
    void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient) override;
    void Actualiser() override;
    void ActualiserEtat() override;
    void Recharger() override;
    bool TerminerSaisie() override;

    void RemplirListes();
    // Whether the connection and shortcut commands apply now (the selection rule).
    bool SelectionValide() const;
    void SeConnecter();
    void BtnCreerRaccourciClick();
    void BtnDefautClick();
    // The UDP port field's entry handed in (Enter or leaving the field).
    void ValiderPortUdp(const QString &aTexte);

    TListeSkin *ListeConnexions() const { return FListeConnexions; }
    TModeleServeursPresents *ModeleServeurs() const { return FModeleServeurs; }
    TListeServeursIP *ListeConnexionsDirectes() const { return FListeConnexionsDirectes; }
    QLineEdit *SaisiePortUdp() const { return FSaisiePortUdp; }
    TBoutonSkin *BtnDefaut() const { return FBtnDefaut; }
    TBoutonSkin *BtnCreerRaccourci() const { return FBtnCreerRaccourci; }
    TBoutonSkin *BtnConnexion() const { return FBtnConnexion; }
    QWidget *PanelPrincipal() const { return FPanelPrincipal; }

private:
    // The buttons' captions again, from the current language.
    void Retraduire();
    void Construire();
    TOvClientRelais *Client() const;
    bool UdpActif() const;
    void AppliquerRegleSelection();
    void SurSelection(TListeSkin *aListe);
    void SurCommunicationClient(ICommuniquantReseau *aComposant, qint32 aGenre, qint32 aIdent,
                                qint32 aValeur);
    void RedemarrerUdp();
    void EnregistrerConfiguration();

    TEcranClient &FEcran;
    std::shared_ptr<IGestionClient> FGestionClient;
    QWidget *FPanelPrincipal = nullptr;
    TPanelSkin *FPanelArrondiListeServeursUDP = nullptr;
    QLineEdit *FSaisiePortUdp = nullptr;
    TBoutonSkin *FBtnDefaut = nullptr;
    TListeSkin *FListeConnexions = nullptr;
    TModeleServeursPresents *FModeleServeurs = nullptr;
    TPanelSkin *FPanelArrondiListeServeursIP = nullptr;
    TListeServeursIP *FListeConnexionsDirectes = nullptr;
    TBoutonSkin *FBtnCreerRaccourci = nullptr;
    TBoutonSkin *FBtnConnexion = nullptr;
    bool FRemplissage = false;
    // The port entry's message box takes the focus from the field, which hands its text in
    // again: that second one is ignored.
    bool FSaisiePortEnCours = false;
};
