#pragma once
// The client window's view "Hors établissement": the address, TCP port and description of
// two establishments reached from outside, each with its "Se connecter" button (enabled
// while its address is not empty). Leaving a field stores both establishments in the
// known-servers table and saves the client configuration.
#include "ui/I_ActualisableClient.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class TBoutonSkin;
class TEcranClient;

class TFrameParamConnexionHorsEtab : public QWidget,
                                     public IAvecGestionClient,
                                     public IActualisableClient
{
    Q_OBJECT

public:
    static constexpr int NombreEtablissements = 2;

    explicit TFrameParamConnexionHorsEtab(TEcranClient &aEcran, QWidget *aParent = nullptr);
    ~TFrameParamConnexionHorsEtab() override;

    // ---- IAvecGestionClient, IActualisableClient ----
    void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient) override;
    void Actualiser() override {}
    void ActualiserEtat() override {}
    void Recharger() override { Charger(); }
    bool TerminerSaisie() override;

    // Fills the six fields from the table, then the button rule.
    void Charger();
    // Stores both establishments as typed, then saves the configuration.
    void Enregistrer();
    // The connection to establishment aNumero (1 or 2).
    void ButtonConnecterClick(int aNumero);

    // Fields of establishment aNumero (1 or 2).
    QLineEdit *EditAdresseIP(int aNumero) const { return FEtablissements[aNumero - 1].Adresse; }
    QLineEdit *EditPortTCP(int aNumero) const { return FEtablissements[aNumero - 1].Port; }
    QLineEdit *EditDescription(int aNumero) const
    {
        return FEtablissements[aNumero - 1].Description;
    }
    TBoutonSkin *ButtonConnecter(int aNumero) const { return FEtablissements[aNumero - 1].Bouton; }

protected:
    bool eventFilter(QObject *aObjet, QEvent *aEvenement) override;

private:
    struct TEtablissement {
        QLineEdit *Adresse = nullptr;
        QLineEdit *Port = nullptr;
        QLineEdit *Description = nullptr;
        TBoutonSkin *Bouton = nullptr;
    };

    QWidget *CreerEtablissement(int aNumero);
    void AppliquerRegleBoutons();

    TEcranClient &FEcran;
    std::shared_ptr<IGestionClient> FGestionClient;
    QLabel *FLabelCommentaire = nullptr;
    TEtablissement FEtablissements[NombreEtablissements];
};
