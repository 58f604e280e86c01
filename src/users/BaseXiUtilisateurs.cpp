/*
 * Holds the users base in memory: it answers lookups, packs its tables for transfer, loads such a
 * transfer and applies single changes received from elsewhere. Articles have two keys: a number,
 * their place in this copy's table, by which assignments refer to users, groups and profiles, and
 * an Ident, by which copies and notifications recognise them. A load builds and checks fresh
 * tables aside, swaps them in, then Relier reconnects them before the differences are announced. A
 * single change finds its article by Ident and goes straight to the current table.
 */
#include "users/BaseXiUtilisateurs.h"

#include "serialization/Const_Serialisation.h"
#include "users/Const_BaseUtilisateurs.h"

#include <algorithm>

namespace
{

// A transferred table may leave holes in its numbering (deleted articles), but a few bytes
// must not make the loader fill billions of them.
constexpr quint32 TrousMaximaux = 65536;

// The inner text is formatted first and becomes the %s of the outer one: for table TXiUtilisateur
// and number 7, the default texts give "Article inexistant TXiUtilisateur - Numero = 7".
QString ArticleInexistantNumero(const char *aTable, quint32 aNumero)
{
    return TexteFormate(
        ressources::ArticleNumero,
        {TexteFormate(ressources::ArticleInexistant, {QLatin1String(aTable)}), aNumero});
}

Exception ErreurDeserialisation(const QString &aDetail)
{
    return Exception(TexteFormate(ressources::ErreurConversionDeserialisation, {aDetail}));
}

Exception ErreurSerialisation(const QString &aDetail)
{
    return Exception(TexteFormate(ressources::ErreurConversionSerialisation, {aDetail}));
}

// A table holding exactly the given articles under their own numbers. Raises Exception
// (the bare detail) when numbers or unique keys are not usable.
template <class Table, class T>
std::unique_ptr<Table> Remplir(const char *aNom, QList<TArticleBase<T>> aArticles)
{
    // The loop below needs ascending numbers, since it can only append. The list was passed by
    // value, so sorting leaves the caller's content alone.
    std::sort(aArticles.begin(), aArticles.end(),
              [](const auto &a, const auto &b) { return a.Numero < b.Numero; });
    auto table = std::make_unique<Table>(false);
    // Silent while filling: Charger announces the differences itself, and a placeholder must not
    // be announced as a creation and then a deletion.
    table->DefinirNotification(false);
    std::vector<quint32> provisoires;
    for (const TArticleBase<T> &article : aArticles) {
        // Ajouter numbers in turn, so gaps are filled with empty placeholders. Articles 2 and 5:
        // placeholder 1, article 2, placeholders 3 and 4, article 5; then 1, 3 and 4 are deleted.
        // A second article 2 would meet a next number of 3 and be refused; that test also keeps
        // the unsigned subtraction after it from wrapping. The limit counts the holes of the whole
        // table, not of one gap: 65536 pass, 65537 do not.
        const quint32 suivant = static_cast<quint32>(table->Nombre()) + 1;
        // Below the next number: zero or a number already given.
        if (article.Numero < suivant ||
            provisoires.size() + (article.Numero - suivant) > TrousMaximaux)
            throw Exception(ArticleInexistantNumero(aNom, article.Numero));
        while (table->Nombre() + 1 < article.Numero)
            provisoires.push_back(table->Ajouter(T{}));
        table->Ajouter(article.Enregistrement);
    }
    // Deleted only once every article is in place, because the loop derives the next number from
    // Nombre().
    for (quint32 numero : provisoires)
        table->Supprimer(numero);
    // Index and uniqueness come after the deletions: the placeholders are identical empty records
    // and would collide on a unique key.
    table->DeclarerIndex();
    table->VerifierUnicite();
    table->DefinirNotification(true);
    return table;
}

// Tells the notifier list of the table what differs between two states, by Ident.
template <class Table> void NotifierDifferences(const Table &aAncienne, const Table &aNouvelle)
{
    auto &liste = TNotificateursBaseUtilisateurs::Liste(aNouvelle.Genre());
    // Deletions are announced first, then creations and modifications. Matching goes by Ident
    // because a load may renumber: with old Idents 10 and 11 and new ones 11 and 12, listeners
    // hear that 10 is deleted, 12 created, and 11 modified only if its record differs. A changed
    // number alone is not reported.
    for (quint32 numero : aAncienne.Numeros()) {
        const quint32 ident = aAncienne.Article(numero)->Ident;
        if (aNouvelle.NumeroParIdent(ident) == 0)
            liste.Invoke(GM_Suppression, ident);
    }
    for (quint32 numero : aNouvelle.Numeros()) {
        const auto *article = aNouvelle.Article(numero);
        const quint32 ancien = aAncienne.NumeroParIdent(article->Ident);
        if (ancien == 0)
            liste.Invoke(GM_Creation, article->Ident);
        else if (!(*aAncienne.Article(ancien) == *article))
            liste.Invoke(GM_Modification, article->Ident);
    }
}

template <class Table, class T> QList<TArticleBase<T>> Articles(const Table &aTable)
{
    QList<TArticleBase<T>> articles;
    for (quint32 numero : aTable.Numeros())
        articles.append({numero, *aTable.Article(numero)});
    return articles;
}

// Insertion, replacement or deletion of the article with aIdent.
template <class Table, class T>
void Appliquer(Table &aTable, TypeGenreModif aGenre, quint32 aIdent, T aEnregistrement)
{
    const quint32 numero = aTable.NumeroParIdent(aIdent);
    if (aGenre == GM_Suppression) {
        if (numero != 0)
            aTable.Supprimer(numero);
        return;
    }
    // The record was passed by value so that its Ident can be overwritten here. Whether it is
    // inserted or replaced depends only on the Ident being present, not on aGenre, so the same
    // change received twice ends in the same state.
    aEnregistrement.Ident = aIdent;
    if (numero != 0)
        aTable.Modifier(numero, aEnregistrement);
    else
        aTable.Ajouter(aEnregistrement);
}

} // namespace

TBaseXiUtilisateurs::TBaseXiUtilisateurs(TypeModeBaseUtilisateurs aMode, const QString &aProduit)
    : FMode(aMode), FProduit(aProduit), FUtilisateurs(std::make_unique<TXiUtilisateur>()),
      FGroupes(std::make_unique<TXiGroupeUtilisateurs>()),
      FProfils(std::make_unique<TXiProfilServeur>()),
      FAffectations(std::make_unique<TXiAffectationUtilisateur>())
{
    Relier();
}

TBaseXiUtilisateurs::~TBaseXiUtilisateurs() = default;

// References and Ident attribution; the lambdas ask for the current assignment table, which
// a load may have replaced.
void TBaseXiUtilisateurs::Relier()
{
    const QString affectations = QString::fromLatin1(NomTableAffectationsUtilisateurs);
    // Cleared first because Relier runs again after each successful load, and a kind-1 load keeps
    // the profile table, which would otherwise collect the same reference twice. The callbacks
    // capture this, so the base must stay at one address.
    FUtilisateurs->ViderReferences();
    FUtilisateurs->AjouterReference(affectations, [this](quint32 numero) {
        return FAffectations->ReferenceUtilisateur(numero);
    });
    FGroupes->ViderReferences();
    FGroupes->AjouterReference(
        affectations, [this](quint32 numero) { return FAffectations->ReferenceGroupe(numero); });
    FProfils->ViderReferences();
    FProfils->AjouterReference(
        affectations, [this](quint32 numero) { return FAffectations->ReferenceProfil(numero); });
    // Only the reference copy attributes Idents; a client keeps those that arrive with the
    // records, or the two sides would no longer name the same article alike. Freshly loaded tables
    // need this set again.
    const bool attribuer = FMode == MBU_Reference;
    FUtilisateurs->DefinirAttributionIdents(attribuer);
    FGroupes->DefinirAttributionIdents(attribuer);
    FProfils->DefinirAttributionIdents(attribuer);
    FAffectations->DefinirAttributionIdents(attribuer);
}

quint32 TBaseXiUtilisateurs::NumeroParIdent(TypeTableBaseUtilisateurs aTable, quint32 aIdent) const
{
    switch (aTable) {
    case TypeTableBaseUtilisateurs::Utilisateurs:
        return FUtilisateurs->NumeroParIdent(aIdent);
    case TypeTableBaseUtilisateurs::GroupesUtilisateurs:
        return FGroupes->NumeroParIdent(aIdent);
    case TypeTableBaseUtilisateurs::ProfilsServeurs:
        return FProfils->NumeroParIdent(aIdent);
    case TypeTableBaseUtilisateurs::AffectationsUtilisateurs:
        return FAffectations->NumeroParIdent(aIdent);
    }
    return 0;
}

quint32 TBaseXiUtilisateurs::IdentParNumero(TypeTableBaseUtilisateurs aTable, quint32 aNumero) const
{
    switch (aTable) {
    case TypeTableBaseUtilisateurs::Utilisateurs:
        return FUtilisateurs->IdentParNumero(aNumero);
    case TypeTableBaseUtilisateurs::GroupesUtilisateurs:
        return FGroupes->IdentParNumero(aNumero);
    case TypeTableBaseUtilisateurs::ProfilsServeurs:
        return FProfils->IdentParNumero(aNumero);
    case TypeTableBaseUtilisateurs::AffectationsUtilisateurs:
        return FAffectations->IdentParNumero(aNumero);
    }
    return 0;
}

quint32 TBaseXiUtilisateurs::NumeroUtilisateurIntegre() const
{
    return FIdentUtilisateurIntegre == 0 ? 0
                                         : FUtilisateurs->NumeroParIdent(FIdentUtilisateurIntegre);
}

quint32 TBaseXiUtilisateurs::NumeroGroupeIntegre() const
{
    return FIdentGroupeIntegre == 0 ? 0 : FGroupes->NumeroParIdent(FIdentGroupeIntegre);
}

quint32 TBaseXiUtilisateurs::ChercherUtilisateurParLogin(const TypeLoginCrypte &aLogin) const
{
    return FUtilisateurs->ChercherParLogin(aLogin);
}

quint32 TBaseXiUtilisateurs::GroupeUtilisateur(quint32 aNumeroUtilisateur,
                                               quint32 aNumeroProfil) const
{
    // Chercher takes the profile first and the user second, the reverse of this method's
    // parameters. The next test covers both a missing assignment and one whose group is absent.
    const TypeAffectationUtilisateur *affectation =
        FAffectations->Article(FAffectations->Chercher(aNumeroProfil, aNumeroUtilisateur));
    if (!affectation || !FGroupes->Existe(affectation->NumeroGroupeUtilisateurs))
        return 0;
    return affectation->NumeroGroupeUtilisateurs;
}

TypeGenreAutorisation TBaseXiUtilisateurs::AutorisationUtilisateur(quint32 aNumeroUtilisateur,
                                                                   quint32 aNumeroProfil) const
{
    // This test must come first: without a built-in user, NumeroUtilisateurIntegre gives 0, and a
    // caller's 0 for "not found" would equal it and be given the built-in group's authorisation.
    if (!FUtilisateurs->Existe(aNumeroUtilisateur))
        return GA_Consult;
    const quint32 groupe = aNumeroUtilisateur == NumeroUtilisateurIntegre()
                               ? NumeroGroupeIntegre()
                               : GroupeUtilisateur(aNumeroUtilisateur, aNumeroProfil);
    const TypeGroupeUtilisateurs *article = FGroupes->Article(groupe);
    return article ? article->Autorisations : GA_Consult;
}

TContenuBaseUtilisateurs TBaseXiUtilisateurs::Contenu(quint8 aGenre) const
{
    TContenuBaseUtilisateurs contenu;
    contenu.Genre = aGenre;
    // References are checked before anything is copied, by the same rules as in Charger, so that a
    // base with a dangling reference is refused at the sender. Kind 1 leaves out the profiles, so
    // their numbers are not checked.
    for (quint32 numero : FAffectations->Numeros()) {
        const TypeAffectationUtilisateur &a = *FAffectations->Article(numero);
        if (!FUtilisateurs->Existe(a.NumeroUtilisateur))
            throw ErreurSerialisation(
                ArticleInexistantNumero(NomTableUtilisateurs, a.NumeroUtilisateur));
        if (!FGroupes->Existe(a.NumeroGroupeUtilisateurs))
            throw ErreurSerialisation(
                ArticleInexistantNumero(NomTableGroupesUtilisateurs, a.NumeroGroupeUtilisateurs));
        if (aGenre != 1 && !FProfils->Existe(a.NumeroProfilServeur))
            throw ErreurSerialisation(
                ArticleInexistantNumero(NomTableProfilsServeurs, a.NumeroProfilServeur));
    }
    contenu.Utilisateurs = Articles<TXiUtilisateur, TypeUtilisateur>(*FUtilisateurs);
    contenu.GroupesUtilisateurs =
        Articles<TXiGroupeUtilisateurs, TypeGroupeUtilisateurs>(*FGroupes);
    // The list stays empty for kind 1; Genre, not the empty list, tells Charger to keep its own
    // profiles.
    if (aGenre != 1)
        contenu.ProfilsServeurs = Articles<TXiProfilServeur, TypeProfilServeur>(*FProfils);
    contenu.AffectationsUtilisateurs =
        Articles<TXiAffectationUtilisateur, TypeAffectationUtilisateur>(*FAffectations);
    contenu.IdentUtilisateurIntegre = FIdentUtilisateurIntegre;
    contenu.IdentGroupeIntegre = FIdentGroupeIntegre;
    return contenu;
}

void TBaseXiUtilisateurs::Charger(const TContenuBaseUtilisateurs &aContenu)
{
    std::unique_ptr<TXiUtilisateur> utilisateurs;
    std::unique_ptr<TXiGroupeUtilisateurs> groupes;
    std::unique_ptr<TXiProfilServeur> profils;
    std::unique_ptr<TXiAffectationUtilisateur> affectations;
    try {
        utilisateurs = Remplir<TXiUtilisateur>(NomTableUtilisateurs, aContenu.Utilisateurs);
        groupes = Remplir<TXiGroupeUtilisateurs>(NomTableGroupesUtilisateurs,
                                                 aContenu.GroupesUtilisateurs);
        // Left null for kind 1; the later tests of profils rely on that.
        if (aContenu.Genre != 1)
            profils = Remplir<TXiProfilServeur>(NomTableProfilsServeurs, aContenu.ProfilsServeurs);
        affectations = Remplir<TXiAffectationUtilisateur>(NomTableAffectationsUtilisateurs,
                                                          aContenu.AffectationsUtilisateurs);
        // A kind-1 transfer carries no server profile: its profile numbers are the sender's.
        for (quint32 numero : affectations->Numeros()) {
            const TypeAffectationUtilisateur &a = *affectations->Article(numero);
            if (!utilisateurs->Existe(a.NumeroUtilisateur))
                throw Exception(ArticleInexistantNumero(NomTableUtilisateurs, a.NumeroUtilisateur));
            if (!groupes->Existe(a.NumeroGroupeUtilisateurs))
                throw Exception(ArticleInexistantNumero(NomTableGroupesUtilisateurs,
                                                        a.NumeroGroupeUtilisateurs));
            if (profils && !profils->Existe(a.NumeroProfilServeur))
                throw Exception(
                    ArticleInexistantNumero(NomTableProfilsServeurs, a.NumeroProfilServeur));
        }
    } catch (const Exception &e) {
        throw ErreurDeserialisation(e.Message());
    }

    // Swapping pointers cannot fail, so the base goes from the old state to the new one without
    // stopping halfway. The old tables stay alive in the locals until the method ends, for the
    // comparison.
    std::swap(FUtilisateurs, utilisateurs);
    std::swap(FGroupes, groupes);
    if (profils)
        std::swap(FProfils, profils);
    std::swap(FAffectations, affectations);
    FIdentUtilisateurIntegre = aContenu.IdentUtilisateurIntegre;
    FIdentGroupeIntegre = aContenu.IdentGroupeIntegre;
    // Done before the notifications, so that a listener reading the base finds the new tables,
    // built-in Idents and references in place.
    Relier();

    // The old tables are now in the locals; tell what changed.
    NotifierDifferences(*utilisateurs, *FUtilisateurs);
    NotifierDifferences(*groupes, *FGroupes);
    if (profils)
        NotifierDifferences(*profils, *FProfils);
    NotifierDifferences(*affectations, *FAffectations);
}

void TBaseXiUtilisateurs::Vider()
{
    // Assignments go first, so that none is left naming a user, group or profile already removed.
    FAffectations->Vider();
    FProfils->Vider();
    FGroupes->Vider();
    FUtilisateurs->Vider();
    FIdentUtilisateurIntegre = 0;
    FIdentGroupeIntegre = 0;
}

void TBaseXiUtilisateurs::ModifierUtilisateur(TypeGenreModif aGenre, quint32 aIdent,
                                              const TypeUtilisateur &aU)
{
    Appliquer(*FUtilisateurs, aGenre, aIdent, aU);
}

void TBaseXiUtilisateurs::ModifierGroupeUtilisateurs(TypeGenreModif aGenre, quint32 aIdent,
                                                     const TypeGroupeUtilisateurs &aGroupe)
{
    Appliquer(*FGroupes, aGenre, aIdent, aGroupe);
}

void TBaseXiUtilisateurs::ModifierProfilServeur(TypeGenreModif aGenre, quint32 aIdent,
                                                const TypeProfilServeur &aProfil)
{
    Appliquer(*FProfils, aGenre, aIdent, aProfil);
}

void TBaseXiUtilisateurs::ModifierAffectationUtilisateur(
    TypeGenreModif aGenre, quint32 aIdent, const TypeAffectationUtilisateur &aAffectation)
{
    // A deletion uses only the Ident, so its record is not examined. Otherwise the profile, group
    // and user must have arrived before the assignment; the profile is checked here in every case,
    // unlike in a kind-1 load.
    if (aGenre != GM_Suppression) {
        if (!FProfils->Existe(aAffectation.NumeroProfilServeur))
            throw ErreurDeserialisation(
                ArticleInexistantNumero(NomTableProfilsServeurs, aAffectation.NumeroProfilServeur));
        if (!FGroupes->Existe(aAffectation.NumeroGroupeUtilisateurs))
            throw ErreurDeserialisation(ArticleInexistantNumero(
                NomTableGroupesUtilisateurs, aAffectation.NumeroGroupeUtilisateurs));
        if (!FUtilisateurs->Existe(aAffectation.NumeroUtilisateur))
            throw ErreurDeserialisation(
                ArticleInexistantNumero(NomTableUtilisateurs, aAffectation.NumeroUtilisateur));
    }
    Appliquer(*FAffectations, aGenre, aIdent, aAffectation);
}
