/*
 * Shows the connected users in a list and lets the operator disconnect them or unfold a relay's
 * row. FAction supplies the rows and carries out the disconnections, while the model holds what is
 * displayed. Row numbers are good only until the next reload, so selections and disconnections are
 * carried by connection ident. Refresh requests go through a zero-delay timer that merges them
 * into one reload. Without an action the list is never reloaded and nothing can be disconnected.
 */
#include "ui/FrameUtilisateurConnecte.h"

#include "platform/I_BoiteMessage.h"
#include "platform/Retraduction.h"
#include "transport/Type_ClientIP.h"
#include "ui/CellulesUtilisateurConnecte.h"
#include "ui/Const_Fenetres.h"
#include "ui/DelegueUtilisateurConnecte.h"
#include "ui/ModeleUtilisateursConnectes.h"
#include "ui/skin/EnTeteDouble.h"
#include "ui/skin/ListeSkin.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QVBoxLayout>

namespace
{
constexpr int HAUTEUR_LIGNE = 18;
constexpr int PERIODE_DUREES_MS = 1000;
} // namespace

TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(
    std::shared_ptr<IActionAffichageUtilisateurConnecte> aAction, QWidget *aParent)
    : QWidget(aParent), FAction(std::move(aAction)), FListe(new TListeSkin(this)),
      FModele(new TModeleUtilisateursConnectes(this))
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(FListe);

    FListe->setModel(FModele);
    FListe->setItemDelegate(new TDelegueUtilisateurConnecte(FListe));
    // The column titles and cells are the model's, retranslated with it.
    platform::SurChangementDeLangue(this, [this] {
        FListe->EnTete()->DefinirBandeaux(
            {{platform::Texte(ressources::UC_Connexion), CUC_Etat, CUC_Duree}});
    });
    QList<int> largeurs;
    for (int colonne = 0; colonne < CUC_NombreColonnes; ++colonne)
        largeurs << cellules::LargeurColonne(colonne);
    FListe->DefinirLargeurs(largeurs);
    FListe->DefinirHauteurLigne(HAUTEUR_LIGNE);
    // The list calls these three hooks for its context menu, a deletion and a modification.
    // Deletion and the menu entry both end in DeconnecterSelection, so they follow the same rules.
    FListe->RemplirMenuContextuel = [this](QMenu &aMenu) { RemplirMenu(aMenu); };
    FListe->SurSuppression = [this] { DeconnecterSelection(); };
    FListe->SurModification = [this](int aLigne) { Modifier(aLigne); };

    // With a zero interval the reload waits for the return to the event loop: ten calls to
    // Rafraichir in one pass give a single reload.
    FRafraichissement.setSingleShot(true);
    FRafraichissement.setInterval(0);
    connect(&FRafraichissement, &QTimer::timeout, this, [this] { RafraichirMaintenant(); });
    // One clock for the whole list: durations move on without a timer per row.
    FDurees.setInterval(PERIODE_DUREES_MS);
    connect(&FDurees, &QTimer::timeout, FModele, &TModeleUtilisateursConnectes::RafraichirDurees);
    FDurees.start();

    if (FAction)
        FAction->SetVue(this);
    // Filled directly rather than through the timer, so the list has its rows as soon as the
    // constructor ends.
    RafraichirMaintenant();
}

TFrameUtilisateurConnecte::~TFrameUtilisateurConnecte()
{
    // The action is shared and can outlive this widget, so it must not keep a pointer to it.
    if (FAction)
        FAction->SetVue(nullptr);
}

void TFrameUtilisateurConnecte::Rafraichir()
{
    FRafraichissement.start();
}

void TFrameUtilisateurConnecte::RafraichirMaintenant()
{
    // Drops a pending request, which this reload already satisfies.
    FRafraichissement.stop();
    if (!FAction)
        return;
    // Must be read before the reload, while the selected row numbers still match the model. A
    // connection that moves from row 4 to row 2 is then selected again on row 2.
    const QList<quint32> selection = IdentsSelectionnes();
    FModele->Recharger(*FAction);
    Selectionner(selection);
}

QList<quint32> TFrameUtilisateurConnecte::IdentsSelectionnes() const
{
    QList<quint32> idents;
    for (int ligne : FListe->LignesSelectionnees())
        if (const TypeAffUtilisateurConnecte *l = FModele->Ligne(ligne))
            idents << l->IdentConnexion;
    return idents;
}

// Adds the rows of these connections to the selection without clearing it first. An ident no
// longer in the model gives a negative row and is skipped.
void TFrameUtilisateurConnecte::Selectionner(const QList<quint32> &aIdents)
{
    for (quint32 ident : aIdents) {
        const int ligne = FModele->LigneDeConnexion(ident);
        if (ligne >= 0)
            FListe->selectionModel()->select(
                FModele->index(ligne, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// A row can be disconnected if it is not UDP, is not this program's own connection and has a
// status below DemandeModif. An own ident of 0 means it is not known, and that test is then
// dropped. With an own ident of 7, row 7 is refused and row 8 depends on the other two tests.
bool TFrameUtilisateurConnecte::PeutDeconnecter(const TypeAffUtilisateurConnecte &aLigne) const
{
    const quint32 propre = FAction ? FAction->IdentConnexionPropre() : 0;
    return aLigne.Protocole != UDP && (propre == 0 || aLigne.IdentConnexion != propre) &&
           aLigne.Statut < DemandeModif;
}

// Returns the question to ask, or an empty string when nothing may be disconnected. An empty list
// would be taken as row 0 by value(0), so the caller rules it out first. For several rows the
// question is general, and DeconnecterSelection sorts out the rows itself.
QString TFrameUtilisateurConnecte::QuestionDeconnexion(const QList<int> &aLignes) const
{
    if (aLignes.size() > 1)
        return platform::Texte(ressources::UC_DeconnecterSelectionQuestion);
    const TypeAffUtilisateurConnecte *ligne = FModele->Ligne(aLignes.value(0));
    if (!ligne || !PeutDeconnecter(*ligne))
        return QString();
    switch (ligne->GenreClient) {
    case GP_Client:
        return platform::Texte(ressources::UC_DeconnecterUtilisateurQuestion) +
               QStringLiteral(" '") + FModele->NomAffiche(*ligne) + QStringLiteral("' ?");
    case GP_ServeurHttp:
        return platform::Texte(ressources::UC_DeconnecterServeurHttpQuestion);
    case GP_Relais:
        return platform::Texte(ressources::UC_DeconnecterRelaisQuestion);
    default:
        return QString();
    }
}

void TFrameUtilisateurConnecte::DeconnecterSelection()
{
    const QList<int> lignes = FListe->LignesSelectionnees();
    if (lignes.isEmpty() || !FAction)
        return;
    const QString question = QuestionDeconnexion(lignes);
    if (question.isEmpty())
        return;
    // Read before asking: the list may be refilled while the question is open.
    QList<quint32> idents;
    // Rows that may not be disconnected are left out silently: three selected rows with one on UDP
    // leave at most two idents.
    for (int ligne : lignes)
        if (const TypeAffUtilisateurConnecte *l = FModele->Ligne(ligne); l && PeutDeconnecter(*l))
            idents << l->IdentConnexion;
    const platform::BoutonMessage reponse = platform::BoiteMessage().Afficher(
        platform::TypeBoiteMessage::Question, QString(), question,
        {platform::BoutonMessage::Oui, platform::BoutonMessage::Non}, platform::BoutonMessage::Oui);
    if (reponse != platform::BoutonMessage::Oui)
        return;
    // Goes from the last ident to the first. Since these are idents and not rows, changes to the
    // list during the loop do not shift the targets.
    for (auto ident = idents.crbegin(); ident != idents.crend(); ++ident)
        FAction->Deconnecter(*ident, MDA_DeconnexionParAdministrateur);
}

void TFrameUtilisateurConnecte::RemplirMenu(QMenu &aMenu)
{
    const QList<int> lignes = FListe->LignesSelectionnees();
    if (lignes.isEmpty())
        return;
    QAction *article = nullptr;
    // Several rows get one general entry, left enabled; a single row gets an entry naming it,
    // disabled for UDP and for the own connection.
    if (lignes.size() > 1) {
        article = aMenu.addAction(platform::Texte(ressources::UC_MenuDeconnecterSelection));
    } else {
        const TypeAffUtilisateurConnecte *ligne = FModele->Ligne(lignes.first());
        if (!ligne)
            return;
        QString texte = platform::Texte(ressources::UC_MenuDeconnecter);
        if (ligne->GenreClient == GP_Relais)
            texte += platform::Texte(ressources::UC_MenuArticleRelais);
        else if (ligne->GenreClient != GP_ServeurHttp)
            texte += platform::Texte(ressources::UC_MenuArticleUtilisateur);
        texte += FModele->NomAffiche(*ligne);
        article = aMenu.addAction(texte);
        const quint32 propre = FAction ? FAction->IdentConnexionPropre() : 0;
        article->setEnabled(ligne->Protocole != UDP &&
                            (propre == 0 || ligne->IdentConnexion != propre));
    }
    // The selection is read again when the entry is chosen, and PeutDeconnecter is applied then,
    // so the enabled state above is not the final check.
    connect(article, &QAction::triggered, this, [this] { DeconnecterSelection(); });
}

// Folds or unfolds a relay's row; other kinds, and relays on UDP, are ignored. The selection is
// put back by ident, so it does not depend on row numbers staying the same across the toggle.
void TFrameUtilisateurConnecte::Modifier(int aLigne)
{
    const TypeAffUtilisateurConnecte *ligne = FModele->Ligne(aLigne);
    if (!ligne || ligne->GenreClient != GP_Relais || ligne->Protocole == UDP)
        return;
    const QList<quint32> selection = IdentsSelectionnes();
    FModele->BasculerDeploiement(aLigne);
    Selectionner(selection);
}
