/*
 * Converts the content of the users base to and from one binary block. EncoderFichier and
 * DecoderFichier handle a single table and pick the Ecrire or Lire overload for its record type;
 * the two public functions chain the tables as raw blocks and add the two built-in identifiers.
 * Writing and reading must keep the same order at both levels, because beyond the table names,
 * counts and end marker nothing in the data says which field comes next. The reader checks those
 * three and raises an exception instead of returning partial content.
 */
#include "orders/BlocBaseUtilisateurs.h"

#include "orders/EnregistrementsBaseUtilisateurs.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"

#include <QSet>

namespace
{

// Block records carry their Synchronise flag.
void Ecrire(IFormatter &f, const TypeUtilisateur &u)
{
    EcrireUtilisateurBloc(f, u);
}
void Lire(IFormatter &f, TypeUtilisateur &u)
{
    LireUtilisateurBloc(f, u);
}
void Ecrire(IFormatter &f, const TypeGroupeUtilisateurs &g)
{
    EcrireGroupeUtilisateurs(f, g, true);
}
void Lire(IFormatter &f, TypeGroupeUtilisateurs &g)
{
    LireGroupeUtilisateurs(f, g, true);
}
void Ecrire(IFormatter &f, const TypeProfilServeur &p)
{
    EcrireProfilServeur(f, p, true);
}
void Lire(IFormatter &f, TypeProfilServeur &p)
{
    LireProfilServeur(f, p, true);
}

// Field order is the format: Lire below must read these five in the same sequence. The first four
// are all Cardinals, so swapping two of them on one side would raise no error and would mix up the
// identifiers.
void Ecrire(IFormatter &f, const TypeAffectationUtilisateur &a)
{
    f.EcrireCardinal(a.Ident);
    f.EcrireCardinal(a.NumeroProfilServeur);
    f.EcrireCardinal(a.NumeroGroupeUtilisateurs);
    f.EcrireCardinal(a.NumeroUtilisateur);
    f.EcrireBoolean(a.Synchronise);
}
void Lire(IFormatter &f, TypeAffectationUtilisateur &a)
{
    f.LireCardinal(a.Ident);
    f.LireCardinal(a.NumeroProfilServeur);
    f.LireCardinal(a.NumeroGroupeUtilisateurs);
    f.LireCardinal(a.NumeroUtilisateur);
    f.LireBoolean(a.Synchronise);
}

// The call to Ecrire is resolved by the record type, so a new table needs its own Ecrire and Lire
// pair above these templates.
template <class T>
QByteArray EncoderFichier(const char *aNomTable, const QList<TArticleBase<T>> &aArticles)
{
    TBinaryFormatterWithSize f;
    f.EcrireString(QString::fromLatin1(aNomTable));
    f.EcrireInteger(static_cast<qint32>(aArticles.size()));
    for (const TArticleBase<T> &article : aArticles) {
        f.EcrireCardinal(article.Numero);
        Ecrire(f, article.Enregistrement);
    }
    // The marker and the repeated count let the reader notice that it has drifted: a record read
    // with one field too many or too few rarely lands exactly on them.
    f.EcrireCardinal(MarqueurFinTable);
    f.EcrireInteger(static_cast<qint32>(aArticles.size()));
    return f.Octets();
}

// Rebuilds one table from its own bytes. The articles are returned only after the name, the marker
// and both counts have been accepted; any mismatch leaves by an exception.
template <class T>
QList<TArticleBase<T>> DecoderFichier(const char *aNomTable, const QByteArray &aFichier)
{
    TBinaryFormatterWithSize f(aFichier);
    QString nomTable;
    f.LireString(nomTable);
    if (nomTable != QLatin1String(aNomTable))
        throw Exception(platform::Texte(ressources::DecalageTable));
    qint32 nombre = 0;
    // The count is tested before the loop, so a 50-byte file announcing 1000 articles is refused
    // before any article is read.
    f.LireInteger(nombre);
    // Every article takes more than one byte: a larger count cannot be honest.
    if (nombre < 0 || nombre > aFichier.size())
        throw EReadError();
    QList<TArticleBase<T>> articles;
    QSet<quint32> numeros;
    for (qint32 i = 0; i < nombre; ++i) {
        TArticleBase<T> article;
        f.LireCardinal(article.Numero);
        // Article numbers must be non-zero and unique within a table: the sequence 5, 7, 5 fails
        // on the third article.
        if (article.Numero == 0 || numeros.contains(article.Numero))
            throw EReadError();
        numeros.insert(article.Numero);
        Lire(f, article.Enregistrement);
        articles.append(std::move(article));
    }
    quint32 marqueur = 0;
    // The four bytes of the marker are checked for first, so a file that stops short of it raises
    // the table offset exception and is not left to LireCardinal.
    if (f.OctetsRestants() < 4)
        throw Exception(platform::Texte(ressources::DecalageTable));
    f.LireCardinal(marqueur);
    if (marqueur != MarqueurFinTable)
        throw Exception(platform::Texte(ressources::DecalageTable));
    qint32 nombreFinal = 0;
    f.LireInteger(nombreFinal);
    // The loop has read exactly nombre articles, so this compares the opening count with the
    // closing one: 3 at the start and 4 at the end is refused.
    if (nombreFinal != articles.size())
        throw Exception(platform::Texte(ressources::DecalageNombreArticles));
    return articles;
}

// These names are written into the data and compared on reading, so changing one makes blocks
// encoded earlier unreadable.
constexpr const char *TableUtilisateurs = "TXiUtilisateur";
constexpr const char *TableGroupes = "TXiGroupeUtilisateurs";
constexpr const char *TableProfils = "TXiProfilServeur";
constexpr const char *TableAffectations = "TXiAffectationUtilisateur";

} // namespace

QByteArray EncoderBlocBaseUtilisateurs(const TContenuBaseUtilisateurs &aContenu)
{
    TBinaryFormatterWithSize f;
    f.EcrireBloc(EncoderFichier(TableUtilisateurs, aContenu.Utilisateurs));
    f.EcrireBloc(EncoderFichier(TableGroupes, aContenu.GroupesUtilisateurs));
    // Kind 1 has no profiles table, and the block does not record the kind. The reader must
    // therefore be given the same one: a kind 1 block decoded as another kind would take the
    // assignments for the profiles and fail on the table name.
    if (aContenu.Genre != 1)
        f.EcrireBloc(EncoderFichier(TableProfils, aContenu.ProfilsServeurs));
    f.EcrireBloc(EncoderFichier(TableAffectations, aContenu.AffectationsUtilisateurs));
    f.EcrireCardinal(aContenu.IdentUtilisateurIntegre);
    f.EcrireCardinal(aContenu.IdentGroupeIntegre);
    return f.Octets();
}

// aGenre must be the kind used for encoding; it decides whether three or four tables are expected
// and is copied into the result.
TContenuBaseUtilisateurs DecoderBlocBaseUtilisateurs(quint8 aGenre, const QByteArray &aBloc)
{
    TBinaryFormatterWithSize f(aBloc);
    TContenuBaseUtilisateurs contenu;
    contenu.Genre = aGenre;
    QByteArray fichier;
    // The buffer is reused for each table. Every table gets its own formatter over its own bytes,
    // so the position in the outer block depends on the block lengths and not on how the records
    // were decoded.
    f.LireBloc(fichier);
    contenu.Utilisateurs = DecoderFichier<TypeUtilisateur>(TableUtilisateurs, fichier);
    f.LireBloc(fichier);
    contenu.GroupesUtilisateurs = DecoderFichier<TypeGroupeUtilisateurs>(TableGroupes, fichier);
    if (aGenre != 1) {
        f.LireBloc(fichier);
        contenu.ProfilsServeurs = DecoderFichier<TypeProfilServeur>(TableProfils, fichier);
    }
    f.LireBloc(fichier);
    contenu.AffectationsUtilisateurs =
        DecoderFichier<TypeAffectationUtilisateur>(TableAffectations, fichier);
    f.LireCardinal(contenu.IdentUtilisateurIntegre);
    f.LireCardinal(contenu.IdentGroupeIntegre);
    return contenu;
}
