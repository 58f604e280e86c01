/*
 * Converts the content of the user base to one byte block and back. Each table is encoded as a
 * file by a formatter of its own, and that file is placed in the outer block behind its length;
 * two identifiers follow the last one. Decoding takes the files out in the same order and checks
 * each for its table name, article numbers, end marker and repeated count. The record overloads of
 * Ecrire and Lire form pairs that must list the same fields in the same order, because the stream
 * carries no field names.
 */
#include "serialization/BlocBaseUtilisateurs.h"

#include "serialization/AdresseSocket.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/ExceptionsSerialisation.h"

#include <QSet>

namespace
{

// Built on the first call and shared by later ones, so writing and reading go by the same
// description.
const TInfoType &InfoGenreUtilisateur()
{
    static const TInfoType info = InfoTypeEnumeration(QStringLiteral("TypeGenreUtilisateur"),
                                                      GU_SuperUtilisateur, GU_Standard);
    return info;
}

const TInfoType &InfoGenreAutorisation()
{
    static const TInfoType info =
        InfoTypeEnumeration(QStringLiteral("TypeGenreAutorisation"), GA_Admin, GA_Consult);
    return info;
}

const TInfoType &InfoDroits()
{
    static const TInfoType info =
        InfoTypeTableauDynamique<QByteArray>(QStringLiteral("TArray<Byte>"), &InfoTypeByte());
    return info;
}

// Record fields, in declaration order.
void Ecrire(TBinaryFormatterWithSize &f, const TypeUtilisateur &u)
{
    f.EcrireCardinal(u.Ident);
    f.EcrireValeur(InfoGenreUtilisateur(), &u.GenreUtilisateur);
    f.EcrireString(u.NomUtilisateur);
    // The FValeurCryptee bytes of login and password go out as raw blocks, so this formatter puts
    // a 32-bit length before each. A reader built with another Taille is stopped by the length
    // test.
    f.Ecrire(u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    f.Ecrire(u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.EcrireBoolean(u.MDPModifiable);
    f.EcrireBoolean(u.AdminPotentiel);
    f.EcrireString(u.Email);
    f.EcrireString(u.IdentifiantLDAP);
    f.EcrireBoolean(u.Synchronise);
}
void Lire(TBinaryFormatterWithSize &f, TypeUtilisateur &u)
{
    f.LireCardinal(u.Ident);
    f.LireValeur(InfoGenreUtilisateur(), &u.GenreUtilisateur);
    f.LireString(u.NomUtilisateur);
    f.Lire(u.LoginUtilisateur.FValeurCryptee.data(), TypeLoginCrypte::Taille);
    f.Lire(u.MotDePasse.FValeurCryptee.data(), TypeMotDePasseCrypte::Taille);
    f.LireBoolean(u.MDPModifiable);
    f.LireBoolean(u.AdminPotentiel);
    f.LireString(u.Email);
    f.LireString(u.IdentifiantLDAP);
    f.LireBoolean(u.Synchronise);
}

void Ecrire(TBinaryFormatterWithSize &f, const TypeGroupeUtilisateurs &g)
{
    f.EcrireCardinal(g.Ident);
    f.EcrireString(g.Nom);
    f.EcrireValeur(InfoGenreAutorisation(), &g.Autorisations);
    f.EcrireValeur(InfoDroits(), &g.Droits);
    f.EcrireBoolean(g.DeconnexionAuto);
    f.EcrireCardinal(g.DelaiDeconnexion);
    f.EcrireBoolean(g.Synchronise);
}
void Lire(TBinaryFormatterWithSize &f, TypeGroupeUtilisateurs &g)
{
    f.LireCardinal(g.Ident);
    f.LireString(g.Nom);
    f.LireValeur(InfoGenreAutorisation(), &g.Autorisations);
    f.LireValeur(InfoDroits(), &g.Droits);
    f.LireBoolean(g.DeconnexionAuto);
    f.LireCardinal(g.DelaiDeconnexion);
    f.LireBoolean(g.Synchronise);
}

void Ecrire(TBinaryFormatterWithSize &f, const TypeProfilServeur &p)
{
    f.EcrireCardinal(p.Ident);
    f.EcrireString(p.Nom);
    f.EcrireString(p.PortTcpEcoute);
    f.EcrireString(p.BaseAssociee);
    f.EcrireString(p.PosteHote);
    // The address goes out as one raw block through the virtual Ecrire, so it takes 20 bytes here:
    // a length of 16, then the 16 bytes.
    EcrireAdresse(f, p.AdresseHote);
    f.EcrireBoolean(p.Charge);
    f.EcrireBoolean(p.EnService);
    f.EcrireBoolean(p.Iconifier);
    f.EcrireBoolean(p.DemarrerEnService);
    f.EcrireDateTime(p.HeureActivation);
    f.EcrireBoolean(p.Synchronise);
}
void Lire(TBinaryFormatterWithSize &f, TypeProfilServeur &p)
{
    f.LireCardinal(p.Ident);
    f.LireString(p.Nom);
    f.LireString(p.PortTcpEcoute);
    f.LireString(p.BaseAssociee);
    f.LireString(p.PosteHote);
    p.AdresseHote = LireAdresse(f);
    f.LireBoolean(p.Charge);
    f.LireBoolean(p.EnService);
    f.LireBoolean(p.Iconifier);
    f.LireBoolean(p.DemarrerEnService);
    f.LireDateTime(p.HeureActivation);
    f.LireBoolean(p.Synchronise);
}

void Ecrire(TBinaryFormatterWithSize &f, const TypeAffectationUtilisateur &a)
{
    f.EcrireCardinal(a.Ident);
    f.EcrireCardinal(a.NumeroProfilServeur);
    f.EcrireCardinal(a.NumeroGroupeUtilisateurs);
    f.EcrireCardinal(a.NumeroUtilisateur);
    f.EcrireBoolean(a.Synchronise);
}
void Lire(TBinaryFormatterWithSize &f, TypeAffectationUtilisateur &a)
{
    f.LireCardinal(a.Ident);
    f.LireCardinal(a.NumeroProfilServeur);
    f.LireCardinal(a.NumeroGroupeUtilisateurs);
    f.LireCardinal(a.NumeroUtilisateur);
    f.LireBoolean(a.Synchronise);
}

template <class T>
QByteArray EncoderFichier(const char *aNomTable, const QList<TArticleBase<T>> &aArticles)
{
    TBinaryFormatterWithSize f;
    f.EcrireString(QString::fromLatin1(aNomTable));
    f.EcrireInteger(static_cast<qint32>(aArticles.size()));
    for (const TArticleBase<T> &article : aArticles) {
        f.EcrireCardinal(article.Numero);
        // The overload matching the record type is chosen here and must be declared above this
        // template: lookup by argument type searches the global namespace and would not find one
        // added later in the unnamed namespace.
        Ecrire(f, article.Enregistrement);
    }
    // The marker and the repeated count let the reader notice that its articles did not end where
    // the written ones did.
    f.EcrireCardinal(MarqueurFinTable);
    f.EcrireInteger(static_cast<qint32>(aArticles.size()));
    return f.Octets();
}

template <class T>
QList<TArticleBase<T>> DecoderFichier(const char *aNomTable, const QByteArray &aFichier)
{
    TBinaryFormatterWithSize f(aFichier);
    QString nomTable;
    f.LireString(nomTable);
    // The name is tested first, so a file of another table stops before its bytes are read as
    // articles of the wrong type.
    if (nomTable != QLatin1String(aNomTable))
        throw Exception(platform::Texte(ressources::DecalageTable));
    qint32 nombre = 0;
    f.LireInteger(nombre);
    // Every article takes more than one byte: a larger count cannot be honest.
    if (nombre < 0 || nombre > aFichier.size())
        throw EReadError();
    QList<TArticleBase<T>> articles;
    QSet<quint32> numeros;
    for (qint32 i = 0; i < nombre; ++i) {
        TArticleBase<T> article;
        f.LireCardinal(article.Numero);
        // Zero is not a valid article number, and numbers are unique within a table: 5, 8, 5 fails
        // at the third article.
        if (article.Numero == 0 || numeros.contains(article.Numero))
            throw EReadError();
        numeros.insert(article.Numero);
        Lire(f, article.Enregistrement);
        articles.append(std::move(article));
    }
    quint32 marqueur = 0;
    // Tested before the read, so that a file ending too early is reported with the same table
    // mismatch message as a wrong marker.
    if (f.OctetsRestants() < 4)
        throw Exception(platform::Texte(ressources::DecalageTable));
    f.LireCardinal(marqueur);
    if (marqueur != MarqueurFinTable)
        throw Exception(platform::Texte(ressources::DecalageTable));
    qint32 nombreFinal = 0;
    f.LireInteger(nombreFinal);
    // The loop has added exactly nombre articles, so this compares the closing count with the
    // opening one.
    if (nombreFinal != articles.size())
        throw Exception(platform::Texte(ressources::DecalageNombreArticles));
    return articles;
}

// These names are written into the files and compared on reading, so changing one makes existing
// blocks unreadable.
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
    // With genre 1 the block holds three files instead of four, and any profiles present in the
    // content are left out.
    if (aContenu.Genre != 1)
        f.EcrireBloc(EncoderFichier(TableProfils, aContenu.ProfilsServeurs));
    f.EcrireBloc(EncoderFichier(TableAffectations, aContenu.AffectationsUtilisateurs));
    f.EcrireCardinal(aContenu.IdentUtilisateurIntegre);
    f.EcrireCardinal(aContenu.IdentGroupeIntegre);
    return f.Octets();
}

TContenuBaseUtilisateurs DecoderBlocBaseUtilisateurs(quint8 aGenre, const QByteArray &aBloc)
{
    TBinaryFormatterWithSize f(aBloc);
    TContenuBaseUtilisateurs contenu;
    // The genre is not stored in the block, so the caller must give the one used for encoding. A
    // block written with genre 1 and decoded with 2 presents TXiAffectationUtilisateur where
    // TXiProfilServeur is expected, and is refused.
    contenu.Genre = aGenre;
    QByteArray fichier;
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
