#pragma once
// The relay connection sequence (published under guids::IPersonnalisationRelais) and what
// its password dialog calls back. Operations in this order.
#include "platform/Interface.h"
#include "shell/Type_Version.h"

#include <QString>
#include <memory>

class IFenetreRelais;
class IGestionClient;
class QObject;

// The numbered states of the sequence (stored and passed around as numbers).
enum TypeEtatRelais : quint8 {
    EtatArrete = 0,
    EtatRechercheServeur = 1,
    EtatServeurChoisi = 2,
    EtatConnexionEnCours = 3,
    EtatConnecte = 4,
    EtatHostRecu = 5,
    EtatAttenteMotDePasse = 6,
    EtatIdentifiantsPrets = 7,
    EtatAttenteLogin = 8,
    EtatLogue = 9,
    EtatPublication = 10,
    EtatEnService = 11,
};

class IPersonnalisationRelais : public virtual IInterface
{
public:
    virtual void AfficherAPropos() = 0;
    virtual void TitreFenetre(QString &aTitre) = 0;
    // One step of the sequence, from the idle processing; a step that acts sets aDone false.
    virtual void Avancer(QObject *aSender, bool &aDone) = 0;
    virtual void SetFenetrePrincipale(std::shared_ptr<IFenetreRelais> aFenetre) = 0;
    virtual void SetFenetreClient(std::shared_ptr<IFenetreRelais> aFenetre) = 0;
    virtual void LibererDialogue() = 0;
    virtual void SetEtat(quint8 aEtat) = 0;
    virtual void SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient) = 0;
    virtual void ChargerConfigurationClient(IGestionClient &aGestionClient) = 0;
    virtual void EnregistrerConfigurationClient(IGestionClient &aGestionClient) = 0;
    virtual bool VerifierVersionServeur(const TypeVersion &aVersionServeur,
                                        bool &aMiseAJourEnCours) = 0;
    virtual void ServeursPresentsChange() = 0;
    // The current state (for the windows and the tests).
    virtual quint8 Etat() const = 0;
};

class IGestionVerificationMDPReseau : public virtual IInterface
{
public:
    virtual void ValeursParDefaut(QString &aCodeUtilisateur, QString &aCodeUtilisateurEtendu,
                                  bool &aDrapeau) = 0;
    virtual void Valider(const QString &aLoginEtendu, const QString &aMotDePasseEtendu) = 0;
    virtual void Annuler() = 0;
};
