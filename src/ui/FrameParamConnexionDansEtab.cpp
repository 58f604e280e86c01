/*
 * Lets the client pick its server, either among those the UDP search has found or from a list of
 * direct addresses, and sets the UDP port of that search. RemplirListes rebuilds both lists,
 * notably when a communication event of kind 0 arrives; the two selections exclude each other, and
 * SelectionValide decides from them whether the connect commands are enabled. SeConnecter then
 * writes the chosen address, port and version into the connection information and moves the
 * sequence on. The client comes from SetGestionClient; until there is one, the page stays up but
 * refills nothing.
 */
#include "ui/FrameParamConnexionDansEtab.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "platform/Horloge.h"
#include "platform/I_BoiteMessage.h"
#include "platform/Retraduction.h"
#include "relay/I_GestionClient.h"
#include "relay/I_PersonnalisationRelais.h"
#include "relay/OvClientRelais.h"
#include "session/EvenementCommunicationClient.h"
#include "settings/I_InformationsConnexion.h"
#include "settings/XiServeursIP.h"
#include "shell/MulticastEvent.h"
#include "transport/CommunicationTcp.h"
#include "transport/CommunicationUdpClient.h"
#include "ui/Const_EcranClient.h"
#include "ui/EcranClient.h"
#include "ui/ListeServeursIP.h"
#include "ui/ModeleServeursPresents.h"
#include "ui/RaccourciBureau.h"
#include "ui/SaisiePort.h"
#include "ui/skin/BoutonSkin.h"
#include "ui/skin/EnTeteDouble.h"
#include "ui/skin/PanelSkin.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

constexpr int ECART = 5;
constexpr int MARGE_BOUTON_DEFAUT = 20;
constexpr int LARGEUR_SAISIE_PORT = 90;
constexpr int DELAI_BOITE_SUSPENSION_MS = 10000;

TPanelSkin *PanelTitre(const TRessourceTexte &aTitre, QWidget *aParent, QHBoxLayout *&aLigne)
{
    // aLigne is an output: its incoming value is ignored, and the caller adds its own controls
    // after the title.
    auto *panel = new TPanelSkin(aParent);
    aLigne = new QHBoxLayout(panel);
    aLigne->setContentsMargins(8, 3, MARGE_BOUTON_DEFAUT, 3);
    auto *titre = platform::TexteTraduit(new QLabel(panel), aTitre);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    aLigne->addWidget(titre);
    return panel;
}

// The columns' widths, each wide enough for its bold title in the font in use.
QList<int> LargeursColonnes(const TListeSkin &aListe, QList<int> aLargeurs)
{
    QFont gras = aListe.font();
    gras.setBold(true);
    const QFontMetrics mesure(gras);
    for (int colonne = 0; colonne < aLargeurs.size(); ++colonne) {
        const QString titre =
            aListe.model()->headerData(colonne, Qt::Horizontal, Qt::DisplayRole).toString();
        // A given width is a minimum: a title 150 pixels wide needs 150 + 16 = 166, so a column of
        // 140 becomes 166, while a title of 100 needs 116 and leaves 140 as it is.
        aLargeurs[colonne] = qMax(aLargeurs[colonne], mesure.horizontalAdvance(titre) + 16);
    }
    return aLargeurs;
}

int LigneSelectionnee(const TListeSkin *aListe)
{
    // Gives -1 for no selection and for several rows alike, so callers do not act on one row
    // picked out of many.
    const QList<int> lignes = aListe->LignesSelectionnees();
    return lignes.size() == 1 ? lignes.front() : -1;
}

} // namespace

TFrameParamConnexionDansEtab::TFrameParamConnexionDansEtab(TEcranClient &aEcran, QWidget *aParent)
    : QWidget(aParent), FEcran(aEcran)
{
    setObjectName(QStringLiteral("FrameParamConnexionDansEtab"));
    // The connect command belongs to the screen and is only borrowed: shown but disabled here
    // until Construire has applied the selection rule, then hidden again by the destructor.
    FEcran.CmdConnexion()->setEnabled(false);
    FEcran.CmdConnexion()->setVisible(true);
    Construire();
    // Subscribed last because an event may refill the lists, which Construire has to have created.
    // The destructor removes the same object and method pair.
    if (FEcran.Contexte().Evenements)
        FEcran.Contexte().Evenements->Evenement<TEvenementCommunicationClient>().Add(
            {this, &TFrameParamConnexionDansEtab::SurCommunicationClient});
}

TFrameParamConnexionDansEtab::~TFrameParamConnexionDansEtab()
{
    // The children go after this object: nothing of theirs may call back into it.
    FSaisiePortUdp->disconnect(this);
    FListeConnexions->selectionModel()->disconnect(this);
    FListeConnexionsDirectes->selectionModel()->disconnect(this);
    // A plain callback that captures this object, not a signal, so the disconnect calls above do
    // not reach it.
    FListeConnexionsDirectes->SurChangement = nullptr;
    FEcran.CmdConnexion()->setEnabled(false);
    FEcran.CmdConnexion()->setVisible(false);
    if (FEcran.Contexte().Evenements)
        FEcran.Contexte().Evenements->Evenement<TEvenementCommunicationClient>().Remove(
            {this, &TFrameParamConnexionDansEtab::SurCommunicationClient});
}

void TFrameParamConnexionDansEtab::Construire()
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, ECART, 0, 0);
    disposition->setSpacing(ECART);

    QHBoxLayout *ligneUdp = nullptr;
    FPanelArrondiListeServeursUDP = PanelTitre(ressources::EC_ServeursUdp, this, ligneUdp);
    FSaisiePortUdp = new QLineEdit(FPanelArrondiListeServeursUDP);
    FSaisiePortUdp->setObjectName(QStringLiteral("PanelSaisiePortDEnvoiUDP"));
    FSaisiePortUdp->setMaxLength(LONGUEUR_MAX_SAISIE_PORT);
    FSaisiePortUdp->setFixedWidth(LARGEUR_SAISIE_PORT);
    connect(FSaisiePortUdp, &QLineEdit::editingFinished, this,
            [this] { ValiderPortUdp(FSaisiePortUdp->text()); });
    FBtnDefaut = new TBoutonSkin(QString(), FPanelArrondiListeServeursUDP);
    connect(FBtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
    ligneUdp->addWidget(FSaisiePortUdp);
    ligneUdp->addStretch();
    ligneUdp->addWidget(FBtnDefaut);
    disposition->addWidget(FPanelArrondiListeServeursUDP);

    // The main panel: what only applies while the client connects to its server itself.
    FPanelPrincipal = new QWidget(this);
    auto *principal = new QVBoxLayout(FPanelPrincipal);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(ECART);
    disposition->addWidget(FPanelPrincipal, 1);

    FListeConnexions = new TListeSkin(FPanelPrincipal);
    FListeConnexions->setObjectName(QStringLiteral("ListeConnexions"));
    FModeleServeurs = new TModeleServeursPresents(FListeConnexions);
    FModeleServeurs->VersionProgramme = FEcran.Contexte().VersionProgramme;
    FModeleServeurs->FormaterVersion = FEcran.Contexte().FormaterVersion;
    FListeConnexions->setModel(FModeleServeurs);
    FListeConnexions->setSelectionMode(QAbstractItemView::SingleSelection);
    FListeConnexions->SurModification = [this](int) { SeConnecter(); };
    principal->addWidget(FListeConnexions, 1);

    QHBoxLayout *ligneIp = nullptr;
    FPanelArrondiListeServeursIP = PanelTitre(ressources::EC_ServeursIp, FPanelPrincipal, ligneIp);
    ligneIp->addStretch();
    principal->addWidget(FPanelArrondiListeServeursIP);

    FListeConnexionsDirectes = new TListeServeursIP(FPanelPrincipal);
    FListeConnexionsDirectes->setObjectName(QStringLiteral("ListeConnexionsDirectes"));
    FListeConnexionsDirectes->PortTcpParDefaut = [this] {
        return Client() ? Client()->PortTcpServeur() : QString();
    };
    // Each change is saved at once; only one reported with number 0 also rebuilds both lists here.
    // The selection rule runs in both cases, since SelectionValide depends on the number of the
    // selected row.
    FListeConnexionsDirectes->SurChangement = [this](quint32 aNumero) {
        EnregistrerConfiguration();
        if (aNumero == 0)
            RemplirListes();
        AppliquerRegleSelection();
    };
    principal->addWidget(FListeConnexionsDirectes, 1);

    auto *boutons = new QHBoxLayout;
    boutons->setContentsMargins(0, 0, 0, 0);
    boutons->addStretch();
    FBtnCreerRaccourci = new TBoutonSkin(QString(), FPanelPrincipal);
    FBtnConnexion = new TBoutonSkin(QString(), FPanelPrincipal);
    FBtnConnexion->setDefault(true);
    connect(FBtnCreerRaccourci, &QPushButton::clicked, this, [this] { BtnCreerRaccourciClick(); });
    connect(FBtnConnexion, &QPushButton::clicked, this, [this] { SeConnecter(); });
    boutons->addWidget(FBtnCreerRaccourci);
    boutons->addWidget(FBtnConnexion);
    principal->addLayout(boutons);

    // Connected after setModel, because Qt gives a view a new selection model with each model and
    // connections to the earlier one would be lost.
    for (TListeSkin *liste : {static_cast<TListeSkin *>(FListeConnexions),
                              static_cast<TListeSkin *>(FListeConnexionsDirectes)})
        connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, liste] { SurSelection(liste); });
    platform::SurChangementDeLangue(this, [this] { Retraduire(); });
    Recharger();
}

void TFrameParamConnexionDansEtab::Retraduire()
{
    // Only the buttons are set here; the panel titles were handed to TexteTraduit when PanelTitre
    // built them.
    FBtnDefaut->setText(platform::Texte(ressources::EC_ReinitialiserPortUdp));
    FBtnCreerRaccourci->setText(platform::Texte(ressources::EC_CreerRaccourci));
    FBtnConnexion->setText(platform::Texte(ressources::EC_SeConnecter));
}

// ---------------------------------------------------------------- client

void TFrameParamConnexionDansEtab::SetGestionClient(std::shared_ptr<IGestionClient> aGestionClient)
{
    // Only stores the object: the lists, port and buttons keep their earlier state until a refresh
    // such as Actualiser is run.
    FGestionClient = std::move(aGestionClient);
}

TOvClientRelais *TFrameParamConnexionDansEtab::Client() const
{
    return FGestionClient ? FGestionClient->Client() : nullptr;
}

bool TFrameParamConnexionDansEtab::UdpActif() const
{
    // Each link can be missing: no client yet, or a client without UDP communication, both count
    // as an inactive search and so disable connecting.
    return Client() && Client()->CommunicationUdp() && Client()->CommunicationUdp()->Actif();
}

void TFrameParamConnexionDansEtab::EnregistrerConfiguration()
{
    if (FGestionClient)
        FGestionClient->EnregistrerConfiguration();
}

void TFrameParamConnexionDansEtab::SurCommunicationClient(ICommuniquantReseau *, qint32 aGenre,
                                                          qint32, qint32)
{
    if (aGenre == 0)
        RemplirListes();
}

// ---------------------------------------------------------------- refreshes

void TFrameParamConnexionDansEtab::Actualiser()
{
    RemplirListes();
    if (Client())
        FSaisiePortUdp->setText(Client()->PortUdpServeur());
    ActualiserEtat();
}

void TFrameParamConnexionDansEtab::ActualiserEtat()
{
    FSaisiePortUdp->setEnabled(true);
    FBtnDefaut->show();
    TOvClientRelais *client = Client();
    // Disabling this panel disables both lists and their buttons at once. The UDP port row sits
    // outside it and stays usable whatever the connection mode.
    FPanelPrincipal->setEnabled(client && client->CommunicationTcp() &&
                                client->CommunicationTcp()->ModeConnexion == 0);
    AppliquerRegleSelection();
}

void TFrameParamConnexionDansEtab::Recharger()
{
    FListeConnexions->DefinirLargeurs(LargeursColonnes(*FListeConnexions, {162, 425, 150}));
    FListeConnexions->DefinirColonneExtensible(TModeleServeursPresents::ColonneVersion, 150);
    FListeConnexionsDirectes->DefinirLargeurs(
        LargeursColonnes(*FListeConnexionsDirectes, {140, 97, 297}));
    FListeConnexionsDirectes->DefinirColonneExtensible(TListeServeursIP::ColonneDesignation, 150);
    Actualiser();
}

bool TFrameParamConnexionDansEtab::TerminerSaisie()
{
    bool ouverte = FListeConnexionsDirectes->TerminerEdition();
    // isModified is true after typing and cleared by setText, so once ValiderPortUdp has written
    // the field back, the same entry is not reported as open a second time.
    if (FSaisiePortUdp->hasFocus() && FSaisiePortUdp->isModified()) {
        ValiderPortUdp(FSaisiePortUdp->text());
        ouverte = true;
    }
    return ouverte;
}

void TFrameParamConnexionDansEtab::RemplirListes()
{
    TOvClientRelais *client = Client();
    if (!client)
        return;
    // The selection follows the server, not the row, across the refill.
    const quint32 present = FModeleServeurs->Numero(LigneSelectionnee(FListeConnexions));
    const quint32 direct =
        FListeConnexionsDirectes->Numero(LigneSelectionnee(FListeConnexionsDirectes));
    // While this is set, SurSelection does not clear the other list: selection changes caused by
    // the refill are not the user's. The numbers had to be read before, as rows are about to move.
    FRemplissage = true;
    FModeleServeurs->Remplir(client->CommunicationUdpClient()
                                 ? &client->CommunicationUdpClient()->ServeursPresents()
                                 : nullptr);
    // Spans belong to row positions in the view, not to servers, so those of the previous content
    // are removed before the undetermined rows get theirs, two columns merged from ColonneNomBase
    // on.
    FListeConnexions->clearSpans();
    for (int ligne = 0; ligne < FModeleServeurs->rowCount(); ++ligne)
        if (FModeleServeurs->Indetermine(ligne))
            FListeConnexions->setSpan(ligne, TModeleServeursPresents::ColonneNomBase, 1, 2);
    FListeConnexionsDirectes->Reconstruire();
    // Only one list gets its selection back. If server 7 was on row 2 and is now on row 0, row 0
    // is selected; if it has gone, the direct entry that was selected, if there was one, is tried
    // instead.
    if (present && FModeleServeurs->Ligne(present) >= 0)
        FListeConnexions->selectRow(FModeleServeurs->Ligne(present));
    else if (direct && FListeConnexionsDirectes->Ligne(direct) >= 0)
        FListeConnexionsDirectes->SelectionnerLigne(FListeConnexionsDirectes->Ligne(direct));
    FRemplissage = false;
    AppliquerRegleSelection();
    FListeConnexions->viewport()->update();
    FListeConnexionsDirectes->viewport()->update();
}

// ---------------------------------------------------------------- selection

void TFrameParamConnexionDansEtab::SurSelection(TListeSkin *aListe)
{
    // Selecting in one list empties the other. That clearing calls back here with an empty
    // selection, which fails the test, so the two lists do not keep clearing each other.
    if (!FRemplissage && !aListe->LignesSelectionnees().isEmpty()) {
        TListeSkin *autre = aListe == FListeConnexions
                                ? static_cast<TListeSkin *>(FListeConnexionsDirectes)
                                : FListeConnexions;
        autre->clearSelection();
    }
    AppliquerRegleSelection();
}

bool TFrameParamConnexionDansEtab::SelectionValide() const
{
    // One row found by the search and no direct row gives 1, which is valid; one in each list
    // gives 2, refused. A direct row numbered 0 is not counted, so selecting it alone gives 0. The
    // search must be active as well.
    int lignes = FListeConnexions->LignesSelectionnees().size();
    for (const int ligne : FListeConnexionsDirectes->LignesSelectionnees())
        if (FListeConnexionsDirectes->Numero(ligne) != 0)
            ++lignes;
    return lignes == 1 && UdpActif();
}

void TFrameParamConnexionDansEtab::AppliquerRegleSelection()
{
    const bool valide = SelectionValide();
    FBtnConnexion->setEnabled(valide);
    FBtnCreerRaccourci->setEnabled(valide);
    FEcran.CmdConnexion()->setEnabled(valide);
}

// ---------------------------------------------------------------- commands

void TFrameParamConnexionDansEtab::SeConnecter()
{
    if (!FGestionClient)
        return;
    const auto &informations = FEcran.Contexte().Informations;
    // When the search is not applied, the address, port and version are left as they are and the
    // sequence moves on directly.
    if (FEcran.RechercheAppliquee()) {
        // The end time itself still counts as suspended. Returning here leaves the address and the
        // sequence untouched.
        if (platform::Maintenant() <= FGestionClient->FinSuspension()) {
            platform::BoiteMessage().AfficherFermetureAuto(
                platform::TypeBoiteMessage::Avertissement,
                platform::Texte(ressources::EC_AccesSuspenduTitre),
                platform::Texte(ressources::EC_AccesSuspendu) + QStringLiteral("\r\n") +
                    platform::Texte(ressources::EC_Patienter),
                DELAI_BOITE_SUSPENSION_MS);
            return;
        }
        const int present = LigneSelectionnee(FListeConnexions);
        const int direct = LigneSelectionnee(FListeConnexionsDirectes);
        if (present >= 0) {
            const TypeServeurIP *serveur = FModeleServeurs->Serveur(present);
            if (!serveur)
                return;
            if (informations) {
                informations->DefinirAdresse(serveur->Adresse.AdresseTexte());
                informations->DefinirPort(QString::number(serveur->PortTCPEcoute));
                // The version comes from the server's own entry; the direct branch below takes
                // none from its entry and uses the program's own version instead.
                informations->DefinirVersion(VersionDepuisNetVersion(serveur->VersionBase));
            }
        } else {
            const TypeServeursIP *serveur =
                ServeursIP().Article(FListeConnexionsDirectes->Numero(direct));
            if (!serveur) {
                platform::AfficherErreur(QString(),
                                         platform::Texte(ressources::EC_AucunServeurConnexion));
                return;
            }
            if (informations) {
                informations->DefinirAdresse(serveur->NomMachine.Texte());
                informations->DefinirPort(serveur->NomPort.Texte());
                informations->DefinirVersion(FEcran.Contexte().VersionProgramme);
            }
        }
    }
    // When the search is applied, a choice that failed has already returned above, so the state
    // changes only after the connection information, if present, has been filled in.
    if (FEcran.Contexte().Sequence)
        FEcran.Contexte().Sequence->SetEtat(EtatServeurChoisi);
    if (informations)
        informations->DefinirReconnexionAutomatique(false);
}

void TFrameParamConnexionDansEtab::BtnCreerRaccourciClick()
{
    raccourci::TRaccourci lien;
    const int present = LigneSelectionnee(FListeConnexions);
    // A server from the search wins over a direct entry if both are selected. With neither, an
    // error is shown and no shortcut is created, so this command does not rely on its button being
    // disabled.
    const TypeServeurIP *serveur = present >= 0 ? FModeleServeurs->Serveur(present) : nullptr;
    const TypeServeursIP *direct = ServeursIP().Article(
        FListeConnexionsDirectes->Numero(LigneSelectionnee(FListeConnexionsDirectes)));
    if (serveur) {
        lien.Nom = FormaterTexte(platform::Texte(ressources::EC_ConnexionBase),
                                 {serveur->Fichier.Texte()});
        lien.Adresse = serveur->Adresse.AdresseTexte();
        lien.Port = QString::number(serveur->PortTCPEcoute);
    } else if (direct) {
        lien.Nom = FormaterTexte(platform::Texte(ressources::EC_ConnexionServeur),
                                 {direct->Designation.Texte()});
        lien.Adresse = direct->NomMachine.Texte();
        lien.Port = direct->NomPort.Texte();
    } else {
        platform::AfficherErreur(QString(), platform::Texte(ressources::EC_AucunServeurRaccourci));
        return;
    }
    lien.Programme = FEcran.Contexte().Programme;
    lien.Description =
        FormaterTexte(platform::Texte(ressources::EC_DescriptionRaccourci), {lien.Adresse});
    switch (raccourci::Creer(lien, FEcran.Contexte().DossierBureau)) {
    case raccourci::TypeResultat::Cree:
        platform::AfficherInformation(QString(), platform::Texte(ressources::EC_RaccourciCree));
        break;
    case raccourci::TypeResultat::Existe:
        platform::AfficherInformation(QString(), platform::Texte(ressources::EC_RaccourciExiste));
        break;
    case raccourci::TypeResultat::Impossible:
        platform::AfficherErreur(QString(), platform::Texte(ressources::EC_RaccourciImpossible));
        break;
    case raccourci::TypeResultat::BureauIntrouvable:
        platform::AfficherErreur(QString(), platform::Texte(ressources::EC_BureauIntrouvable));
        break;
    }
}

void TFrameParamConnexionDansEtab::RedemarrerUdp()
{
    TOvClientRelais *client = Client();
    if (!client || !client->CommunicationUdp())
        return;
    // BtnDefautClick comes here without having stopped the search, so it is stopped before being
    // started again on the new port. ValiderPortUdp has already stopped it.
    client->CommunicationUdp()->Desactiver(MDA_Silencieux, false);
    try {
        client->CommunicationUdp()->Activer(false);
    } catch (const Exception &e) {
        // A port the system refuses: the search stays off until another port is given.
        platform::AfficherErreur(QString(), e.Message());
    }
}

void TFrameParamConnexionDansEtab::ValiderPortUdp(const QString &aTexte)
{
    TOvClientRelais *client = Client();
    // If SaisirPort takes the focus from the field, for instance with a message, editingFinished
    // brings the text here again; the flag drops that nested call.
    if (!client || FSaisiePortEnCours)
        return;
    // Enter, then leaving the field, hand the same text in twice.
    if (QString(aTexte).remove(QLatin1Char(' ')) == client->PortUdpServeur()) {
        // Nothing restarts for an unchanged port, but the field is rewritten to drop typed spaces:
        // "5 000" becomes "5000".
        FSaisiePortUdp->setText(client->PortUdpServeur());
        return;
    }
    FSaisiePortEnCours = true;
    const TResultatSaisiePort port = SaisirPort(aTexte, TypeProtocolePort::Udp);
    FSaisiePortEnCours = false;
    if (!port.Accepte) {
        FSaisiePortUdp->setText(client->PortUdpServeur());
        return;
    }
    FSaisiePortUdp->setText(port.Texte);
    // Order matters: stop on the old port, change it, then start on the new one. The configuration
    // is saved even if the start fails with an Exception, since RedemarrerUdp reports it without
    // passing it on.
    if (client->CommunicationUdp())
        client->CommunicationUdp()->Desactiver(MDA_Silencieux, false);
    client->DefinirPortUdpServeur(port.Texte);
    RedemarrerUdp();
    RemplirListes();
    FEcran.AfficherEtatClient();
    EnregistrerConfiguration();
}

void TFrameParamConnexionDansEtab::BtnDefautClick()
{
    TOvClientRelais *client = Client();
    if (!client)
        return;
    // Actualiser comes last to put the new port into the field, which the steps before it do not
    // write.
    client->InitialiserPorts();
    RedemarrerUdp();
    EnregistrerConfiguration();
    Actualiser();
}
