/*
 * Holds the editable form of a parameters text: Lire splits the text into public fields and a
 * table of address records, and Texte builds a new text from them. Entries that forbid an
 * application have no addresses; they are mirrored in two flags, and the flags are what Texte
 * writes back. Lists are addressed by category and rank, and ranks are translated into record
 * numbers by one shared method, so display and deletion agree.
 */
#include "security/SaisieParametresSecurite.h"

#include "security/AdresseIP.h"
#include "security/TexteParametresSecurite.h"

namespace t = texte_parametres_securite;

namespace
{
// A value that is not a decimal integer leaves the setting as it was: loading must show
// what can be read of a damaged text.
std::optional<qint32> EntierOuRien(const QString &aTexte)
{
    try {
        return LireEntierDecimal(aTexte);
    } catch (const EConversionEntier &) {
        return std::nullopt;
    }
}
} // namespace

void TSaisieParametresSecurite::Lire(const QString &aTexte)
{
    // The table and the two flags are cleared because entries can only add records or raise flags;
    // otherwise a second reading would mix both texts.
    FEnregistrements.Vider();
    InterdireServeurHttp = false;
    InterdireRelais = false;
    bool versionReconnue = false;
    for (const QStringList &entree : DecouperParametresSecurite(aTexte, &versionReconnue))
        LireEntree(entree);
}

void TSaisieParametresSecurite::LireEntree(const QStringList &aEntree)
{
    const QString &type = aEntree.at(0);
    // Each kind is accepted only with enough fields: three for a switch, two for the level, five
    // for an address. Shorter entries are skipped, which keeps the at() calls in range.
    if (type == QLatin1String(t::Booleen) && aEntree.size() >= 3) {
        const bool valeur = aEntree.at(2) == QLatin1String("1");
        if (aEntree.at(1) == QLatin1String(t::FiltrageDesApplications))
            FiltrageDesApplications = valeur;
        else if (aEntree.at(1) == QLatin1String(t::GererParInterdiction))
            GererParInterdiction = valeur;
    } else if (type == QLatin1String(t::NiveauSecurite) && aEntree.size() >= 2) {
        if (const auto niveau = EntierOuRien(aEntree.at(1)))
            NiveauSecurite = *niveau;
    } else if (type == QLatin1String(t::IP) && aEntree.size() >= 5) {
        TypeEnregistrementParametreSecuriteClientServeur e;
        e.IP1 = aEntree.at(1);
        e.IP2 = aEntree.at(2);
        e.TypeAdresse = LireParametreSecuriteClientServeur(aEntree.at(3));
        e.Interdiction = LireParametreSecuriteClientServeur(aEntree.at(4));
        // No addresses and the client as fifth field mark an application interdiction. The record
        // is still added to the table below, and the other methods filter it out.
        if (e.IP1.isEmpty() && e.IP2.isEmpty() &&
            e.Interdiction == ParametreSecuriteClientServeur_AdresseClient) {
            if (e.TypeAdresse == ParametreSecuriteClientServeur_AdresseServeurHttp)
                InterdireServeurHttp = true;
            else if (e.TypeAdresse == ParametreSecuriteClientServeur_AdresseRelais)
                InterdireRelais = true;
        }
        FEnregistrements.Ajouter(e);
    }
}

QString TSaisieParametresSecurite::Texte() const
{
    QString texte =
        EntreeVersion() + EntreeNiveauSecurite(NiveauSecurite) +
        EntreeBooleen(QLatin1String(t::GererParInterdiction), GererParInterdiction) +
        EntreeBooleen(QLatin1String(t::FiltrageDesApplications), FiltrageDesApplications);
    // Records without both bounds are passed over, which includes the application interdictions.
    // Those are written from the flags below, so clearing a flag removes its entry even though the
    // record is still in the table.
    for (const auto lu : *FEnregistrements.IndexTypeAdresse) {
        const auto &e = lu.Enregistrement;
        if (!e.IP1.isEmpty() && !e.IP2.isEmpty())
            texte += EntreeIP(e.IP1, e.IP2, TypeParametreSecuriteClientServeur(e.TypeAdresse),
                              TypeParametreSecuriteClientServeur(e.Interdiction));
    }
    if (InterdireServeurHttp)
        texte += EntreeIP(QString(), QString(), ParametreSecuriteClientServeur_AdresseServeurHttp,
                          ParametreSecuriteClientServeur_AdresseClient);
    if (InterdireRelais)
        texte += EntreeIP(QString(), QString(), ParametreSecuriteClientServeur_AdresseRelais,
                          ParametreSecuriteClientServeur_AdresseClient);
    // The additional separator closes the text, giving the final ";;".
    return texte + t::SeparateurEntrees;
}

QList<quint32>
TSaisieParametresSecurite::NumerosCategorie(TypeParametreSecuriteClientServeur aCategorie) const
{
    QList<quint32> numeros;
    for (const auto lu : *FEnregistrements.IndexTypeAdresse) {
        const auto &e = lu.Enregistrement;
        // Application interdictions are check boxes, not rows.
        if (e.TypeAdresse == aCategorie &&
            e.Interdiction != ParametreSecuriteClientServeur_AdresseClient)
            numeros << lu.Numero;
    }
    return numeros;
}

QList<TPlageAdresses>
TSaisieParametresSecurite::Plages(TypeParametreSecuriteClientServeur aCategorie) const
{
    QList<TPlageAdresses> plages;
    // Rows come out in the order of the numbers, so a row's position here is the rank
    // SupprimerPlage expects. The numbers were just read from the same table, hence the unchecked
    // pointer.
    for (const quint32 numero : NumerosCategorie(aCategorie)) {
        const auto *e = FEnregistrements.Article(numero);
        plages.append({e->IP1, e->IP2});
    }
    return plages;
}

bool TSaisieParametresSecurite::AjouterPlage(TypeParametreSecuriteClientServeur aCategorie,
                                             const QString &aDebut, const QString &aFin)
{
    // The bounds are stored as received, without parsing them or putting them in order. A result
    // of 0 from Ajouter means refusal.
    TypeEnregistrementParametreSecuriteClientServeur e;
    e.IP1 = aDebut;
    e.IP2 = aFin;
    e.TypeAdresse = aCategorie;
    e.Interdiction = 1;
    return FEnregistrements.Ajouter(e) != 0;
}

bool TSaisieParametresSecurite::SupprimerPlage(TypeParametreSecuriteClientServeur aCategorie,
                                               int aRang)
{
    // Ranks are recomputed at each call because a deletion shifts those after it: once rank 0 is
    // removed, the former rank 1 is rank 0. The bounds tests come first so that at() is reached
    // only with a valid rank.
    const QList<quint32> numeros = NumerosCategorie(aCategorie);
    return aRang >= 0 && aRang < numeros.size() && FEnregistrements.Supprimer(numeros.at(aRang));
}

std::optional<QString> NormaliserAdresseIP(const QString &aTexte)
{
    const std::optional<TypeAdresseIP> adresse = AnalyserAdresseIP(aTexte);
    if (!adresse)
        return std::nullopt;
    return adresse->Texte();
}
