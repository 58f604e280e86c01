// Bringing a language module up to date from a web folder, against a real HTTP server on
// loopback.
#include "ServeurHttpEssai.h"
#include "translation/ChangementDeLangue.h"
#include "translation/MiseAJourModule.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace
{

using essaimaj::TReponseHttp;

// The two contents differ in length and digest, so comparing the local file with either one shows
// whether it was replaced.
const QByteArray ANCIEN = "ancien module";
const QByteArray NOUVEAU = "nouveau module, plus long que l'ancien";
// The tests give the update only the folder "/langues/" and a local file called essai.qm; the path
// requested is the folder followed by that file name.
const QString CHEMIN_MODULE = QStringLiteral("/langues/essai.qm");

// toHex gives lower-case digits. A test wanting the other form applies toUpper itself.
QByteArray Md5Hex(const QByteArray &aContenu)
{
    return QCryptographicHash::hash(aContenu, QCryptographicHash::Md5).toHex();
}

// Keeps a missing file (nullopt) apart from an empty one (an empty array), which a bare QByteArray
// would not.
std::optional<QByteArray> Contenu(const QString &aChemin)
{
    QFile fichier(aChemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichier.readAll();
}

// The file is closed when the function returns, so the content is complete before the update looks
// at it. A failed assertion leaves only this function, not the calling test.
void Ecrire(const QString &aChemin, const QByteArray &aContenu)
{
    QFile fichier(aChemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(aContenu);
}

// One row gives the starting state, the two answers of the server and what must be seen
// afterwards. An empty Local means that no file exists before the update.
struct TCasMiseAJour {
    const char *Nom;
    std::optional<QByteArray> Local;
    TReponseHttp Md5;
    TReponseHttp Module;
    QStringList Demandes;          // ".md5" and/or "module", in order
    std::optional<QByteArray> Fin; // the local file afterwards (none: no file)
    QStringList Traces;            // after the first line; F stands for the file
};

TEST(ModuleUpdate, FollowsTheDigestAndReplacesOnlyOnACompleteDownload)
{
    // The digest is followed by a line break, which must not spoil the comparison with the local
    // file's digest.
    const TReponseHttp md5Minuscule{200, Md5Hex(ANCIEN) + "\r\n"};
    // Digest of the new content, in upper case: it does not match the local file, which calls for
    // a download.
    const TReponseHttp md5Autre{200, Md5Hex(NOUVEAU).toUpper()};
    const TReponseHttp absent{404, "not found"};
    const TReponseHttp nouveau{200, NOUVEAU};
    const TReponseHttp coupe{200, NOUVEAU, true};
    const QString ok = QStringLiteral("F est à jour");
    const QString echec = QStringLiteral("Échec de la mise à jour de F");
    const QString invalide = QStringLiteral("F MD5 invalide, mise à jour nécessaire");
    // Only a digest that was received and differs gives the "MD5 invalide" line; a missing ".md5"
    // leads to the download without it. With no local file there is nothing to compare, so ".md5"
    // is not requested at all.
    const TCasMiseAJour cas[] = {
        {"lower-case matching digest: no download",
         ANCIEN,
         md5Minuscule,
         nouveau,
         {".md5"},
         ANCIEN,
         {QStringLiteral("F MD5 OK, pas de MAJ"), ok}},
        {"other digest: downloaded",
         ANCIEN,
         md5Autre,
         nouveau,
         {".md5", "module"},
         NOUVEAU,
         {invalide, ok}},
        {"no .md5: downloaded", ANCIEN, absent, nouveau, {".md5", "module"}, NOUVEAU, {ok}},
        {"no local file: downloaded without .md5",
         std::nullopt,
         md5Autre,
         nouveau,
         {"module"},
         NOUVEAU,
         {ok}},
        {"download refused: file kept",
         ANCIEN,
         md5Autre,
         absent,
         {".md5", "module"},
         ANCIEN,
         {invalide, echec}},
        {"download cut mid-body: file kept",
         ANCIEN,
         absent,
         coupe,
         {".md5", "module"},
         ANCIEN,
         {echec}},
        {"no local file, download refused: still none",
         std::nullopt,
         absent,
         absent,
         {"module"},
         std::nullopt,
         {echec}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        // Server and folder are made anew for each row, so neither requests nor files carry over
        // from the previous one.
        essaimaj::TServeurHttpEssai serveur;
        serveur.Routes[CHEMIN_MODULE.toLatin1()] = c.Module;
        serveur.Routes[(CHEMIN_MODULE + ".md5").toLatin1()] = c.Md5;
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("essai.qm"));
        if (c.Local)
            Ecrire(fichier, *c.Local);
        QStringList traces;

        const bool aJour =
            TMiseAJourModule::MettreAJour(fichier, serveur.Adresse(QStringLiteral("/langues/")),
                                          [&traces](const QString &t) { traces << t; });

        // Success means either that the new content is in place or that the digest matched. The
        // first row keeps ANCIEN yet succeeds by its digest; "download refused" keeps ANCIEN with
        // another digest and must return false. An absent Fin never equals NOUVEAU, so the last
        // row fails too.
        EXPECT_EQ(aJour, c.Fin == NOUVEAU || c.Md5.Corps == md5Minuscule.Corps);
        QStringList demandes;
        // Turns the short names into full paths: ".md5" becomes "/langues/essai.qm.md5" and
        // "module" becomes "/langues/essai.qm".
        for (const QString &d : c.Demandes)
            demandes << (d == u".md5" ? CHEMIN_MODULE + d : CHEMIN_MODULE);
        EXPECT_EQ(serveur.Chemins(), demandes);
        // Two optionals are equal when both are empty or both hold the same bytes, so this also
        // checks that no file appeared.
        EXPECT_EQ(Contenu(fichier), c.Fin);
        // Nothing half-written is left beside the module.
        EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files),
                  c.Fin ? QStringList{QStringLiteral("essai.qm")} : QStringList{});
        // The first trace names the local file and the full module address, whichever requests
        // follow.
        QStringList attendues{QStringLiteral("Mise à jour de ") + fichier +
                              QStringLiteral(" depuis ") + serveur.Adresse(CHEMIN_MODULE)};
        // t is a copy because replace changes it in place. Every capital F is replaced, so an
        // expected text may contain that letter only where the file name goes.
        for (QString t : c.Traces)
            attendues << t.replace(QLatin1Char('F'), fichier);
        EXPECT_EQ(traces, attendues);
    }
}

TEST(ModuleUpdate, SendsBasicAuthenticationAndNeverTracesThePassword)
{
    struct TCas {
        QString Identite; // user info in the address, percent-encoded
        QByteArray Autorisation;
        QString AdresseTracee; // user info shown in the trace
    };
    // In the address "%40" stands for "@" and "%3A" for ":", which would otherwise be read as
    // separators. The header must carry the decoded text in Base64. The second row has no user
    // info: value() then gives an empty array for the absent header, equal to the empty
    // Autorisation.
    const TCas cas[] = {
        {QStringLiteral("zeb:s3cr%40t%3Ax"), "Basic " + QByteArray("zeb:s3cr@t:x").toBase64(),
         QStringLiteral("zeb")},
        {QString(), QByteArray(), QString()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Identite.toStdString());
        essaimaj::TServeurHttpEssai serveur;
        serveur.Routes[CHEMIN_MODULE.toLatin1()] = {200, NOUVEAU};
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("essai.qm"));
        Ecrire(fichier, ANCIEN); // so that both requests are made
        QStringList traces;

        EXPECT_TRUE(TMiseAJourModule::MettreAJour(
            fichier, serveur.Adresse(QStringLiteral("/langues/"), c.Identite),
            [&traces](const QString &t) { traces << t; }));

        // Exactly two requests, ".md5" then the module: the credentials go with the first attempt,
        // with no extra round trip for a server's challenge.
        ASSERT_EQ(serveur.Requetes.size(), 2);
        for (const essaimaj::TRequeteHttp &requete : serveur.Requetes)
            EXPECT_EQ(requete.Entetes.value("authorization"), c.Autorisation);
        ASSERT_FALSE(traces.isEmpty());
        // The traced address keeps the user name and drops the password with its colon.
        EXPECT_EQ(traces.first(), QStringLiteral("Mise à jour de ") + fichier +
                                      QStringLiteral(" depuis ") +
                                      serveur.Adresse(CHEMIN_MODULE, c.AdresseTracee));
        for (const QString &t : traces) {
            // These letters are the same in the encoded and decoded password, so one search covers
            // both forms; the next looks for the encoded "@" alone.
            EXPECT_FALSE(t.contains(QStringLiteral("s3cr"))) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("%40"))) << t.toStdString();
        }
    }
}

// A server that never finishes its answer is given up at the request's deadline: the start-up
// goes on with the local module.
TEST(ModuleUpdate, AServerThatHangsIsGivenUpAndTheFileKept)
{
    essaimaj::TServeurHttpEssai serveur;
    // Only the module's answer is held back. The local file exists, so the digest is still asked
    // for first.
    TReponseHttp retenue{200, NOUVEAU};
    retenue.Morceaux = 2;
    retenue.Retenue = true;
    serveur.Routes[CHEMIN_MODULE.toLatin1()] = retenue;
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("essai.qm"));
    Ecrire(fichier, ANCIEN);
    QStringList traces;
    // This is the one call that passes a fourth argument; the others rely on its default.
    EXPECT_FALSE(TMiseAJourModule::MettreAJour(
        fichier, serveur.Adresse(QStringLiteral("/langues/")),
        [&traces](const QString &t) { traces << t; }, 300));
    // The module was really requested after the digest, so the failure comes from the held answer
    // and not from giving up earlier.
    EXPECT_EQ(serveur.Chemins(), (QStringList{CHEMIN_MODULE + ".md5", CHEMIN_MODULE}));
    EXPECT_EQ(Contenu(fichier), ANCIEN);
    EXPECT_EQ(traces.last(), QStringLiteral("Échec de la mise à jour de ") + fichier);
}

TEST(ModuleUpdate, AddressThatIsNotHttpFailsAndKeepsTheFile)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("essai.qm"));
    Ecrire(fichier, ANCIEN);
    QStringList traces;
    // The server is not needed here: an address with another scheme must end in failure, not in an
    // exception.
    EXPECT_FALSE(TMiseAJourModule::MettreAJour(fichier, QStringLiteral("ftp://127.0.0.1/x/"),
                                               [&traces](const QString &t) { traces << t; }));
    EXPECT_EQ(Contenu(fichier), ANCIEN);
    // The failure comes second, after the line announcing the update. value() returns an empty
    // string if the list is shorter, so a missing trace fails the comparison instead of stopping
    // the program.
    EXPECT_EQ(traces.value(1), QStringLiteral("Échec de la mise à jour de ") + fichier);
}

// Loading a module named by "Config.lng" with an update address: the update comes first, and
// a failed one leaves the local module to load.
TEST(ModuleUpdate, LoadingAModuleUpdatesItFirst)
{
    // The real compiled module is served here because the downloaded file is then loaded; the
    // placeholder texts of the other tests would be rejected.
    const auto moduleEssai = Contenu(QStringLiteral(ZEB_MODULE_ESSAI));
    ASSERT_TRUE(moduleEssai);
    struct TCas {
        const char *Nom;
        bool Local;
        TReponseHttp Module;
    };
    const TCas cas[] = {
        {"no local module: downloaded then loaded", false, {200, *moduleEssai}},
        {"update refused: the local module loaded", true, {404, {}}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.Nom);
        essaimaj::TServeurHttpEssai serveur;
        serveur.Routes[CHEMIN_MODULE.toLatin1()] = c.Module;
        QTemporaryDir dossier;
        if (c.Local)
            Ecrire(dossier.filePath(QStringLiteral("essai.qm")), *moduleEssai);
        // The address must follow a CR LF to be recognised, which is why the "Defaut" line comes
        // first.
        Ecrire(dossier.filePath(QStringLiteral("Config.lng")),
               "Defaut=essai.qm\r\nCheminMiseAJour=" +
                   serveur.Adresse(QStringLiteral("/langues/")).toLatin1() + "\r\n");
        // Called after "Config.lng" is written, since the folder's configuration is read at this
        // point.
        TChangementDeLangue::DefinirDossier(dossier.path() + u'/');

        // Without a locale, only the "Defaut" line can name the module.
        EXPECT_TRUE(TChangementDeLangue::ChargerModuleDeRessources(std::nullopt));
        // The first request shows which way was taken: the digest when a local module exists, the
        // module itself when there is none.
        EXPECT_EQ(serveur.Chemins().value(0), c.Local ? CHEMIN_MODULE + ".md5" : CHEMIN_MODULE);
        EXPECT_EQ(QCoreApplication::translate("ressources", "TR_Essai"), "Test text");
        // Unloading before the next row keeps this row's texts from making that one pass, and
        // happens while the temporary folder still exists.
        TChangementDeLangue::DechargerModule();
    }
}

} // namespace
