// libFuzzer target: arbitrary bytes as the registry store file ("registre.json"), the same
// bytes in both scopes. The store's own reads walk its keys and values, and every key and
// value they list must exist; the program's registry classes read the values as their
// callers do (the general class's typed and combined reads, the application registry); the
// application registry is then set up as at start, which writes its one default value, and
// the client settings are imported from the store as when there is no "Client.cfg". That
// write must keep everything else the store held, and must leave a store it cannot read as
// it was.
#include "EnvironnementFuzz.h"
#include "platform/RegistreStockage.h"
#include "settings/ConfigurationClient.h"
#include "settings/Const_Parametres.h"
#include "settings/OvRegistre.h"
#include "settings/Registre.h"
#include "settings/XiServeursIP.h"

#include <QMap>
#include <cstddef>
#include <cstdint>

using namespace platform;

namespace
{

// Every read of the store reads and parses its file again: a walk stops after that many
// keys, and the program's reads after that many values, so that an input costs little.
constexpr int ClesMaximales = 16;
constexpr int ValeursMaximales = 4;

struct TValeur {
    QString Cle;
    QString Nom;
};

// Every key and value as the store's reads give them: path, then value name, then kind and
// data.
struct TArbre {
    QMap<QString, QMap<QString, QString>> Cles;
    bool Complet = true; // every key and value was seen
    bool Lisible = true; // the file read as a store
    QList<TValeur> Valeurs;
};

QString Decrire(TRegistreStockage &aStockage, const QString &aCle, const QString &aNom)
{
    switch (aStockage.GenreValeur(aCle, aNom)) {
    case GenreValeurRegistre::Chaine:
        return QStringLiteral("S") + aStockage.LireChaine(aCle, aNom);
    case GenreValeurRegistre::Entier32:
        return QStringLiteral("D") + QString::number(aStockage.LireEntier32(aCle, aNom));
    case GenreValeurRegistre::MultiChaine: {
        QString texte = QStringLiteral("M");
        for (const QString &element : aStockage.LireMultiChaine(aCle, aNom))
            texte += QString::number(element.size()) + QLatin1Char(':') + element;
        return texte;
    }
    case GenreValeurRegistre::Aucune:
        break;
    }
    return QString();
}

TArbre Parcourir(PorteeRegistre aPortee)
{
    TRegistreStockage stockage(aPortee);
    TArbre arbre;
    arbre.Lisible = stockage.CleExiste(QString());
    if (!arbre.Lisible)
        return arbre;
    QStringList aVoir{QString()};
    while (!aVoir.isEmpty()) {
        if (arbre.Cles.size() >= ClesMaximales) {
            arbre.Complet = false;
            break;
        }
        const QString cle = aVoir.takeFirst();
        const QStringList noms = stockage.NomsValeurs(cle);
        // Whatever the listing of a key gives exists.
        fuzz::Verifier(!stockage.Erreur());
        QMap<QString, QString> &valeurs = arbre.Cles[cle];
        for (const QString &nom : noms) {
            if (arbre.Valeurs.size() >= ClesMaximales) {
                arbre.Complet = false;
                break;
            }
            const QString valeur = Decrire(stockage, cle, nom);
            fuzz::Verifier(!valeur.isEmpty() && !stockage.Erreur());
            valeurs.insert(nom, valeur);
            arbre.Valeurs.append({cle, nom});
        }
        for (const QString &sousCle : stockage.SousCles(cle))
            aVoir.append(cle.isEmpty() ? sousCle : cle + QLatin1Char('\\') + sousCle);
    }
    return arbre;
}

// The reads the program makes through its registry classes, on the values the walk found.
void LireCommeLeProgramme(const QList<TValeur> &aValeurs)
{
    ovregistre::TRegistre general;
    registre::TRegistre application;
    for (qsizetype i = 0; i < aValeurs.size() && i < ValeursMaximales; ++i) {
        const TValeur &v = aValeurs.at(i);
        general.SetPath(v.Cle);
        general.LireMachineClefInt(v.Nom, -1, ovregistre::RA_Registre64);
        QStringList liste{QStringLiteral("défaut")};
        general.LireUserClefMultiStr(v.Nom, liste);
        general.LireClefsStr(v.Nom, QString(), ovregistre::OLC_UserMachine);
        application.LireUserClef(v.Cle, v.Nom);
    }
}

// The relay client component reduced to what the import sets.
struct TClientFuzz : IClientRelaisConfigurable {
    QString PortUdp, Local;
    quint8 Mode = 0;
    QString PortUdpServeur() const override { return PortUdp; }
    void DefinirPortUdpServeur(const QString &a) override { PortUdp = a; }
    quint8 ModeConnexion() const override { return Mode; }
    void DefinirModeConnexion(quint8 a) override { Mode = a; }
    QString PortLocal() const override { return Local; }
    void DefinirPortLocal(const QString &a) override { Local = a; }
    void InitialiserPorts() override { *this = TClientFuzz(); }
};

// Removes the value that InitialiserRegistre writes, and the keys it made to hold it.
void RetirerValeurParDefaut(TArbre &aArbre, const TArbre &aAvant, const QString &aCleSession)
{
    for (auto cle = aArbre.Cles.begin(); cle != aArbre.Cles.end();) {
        if (cle.key().compare(aCleSession, Qt::CaseInsensitive) == 0)
            for (const QString &nom : cle->keys())
                if (nom.compare(parametres::ValeurNombreBasesMemorisees, Qt::CaseInsensitive) == 0)
                    cle->remove(nom);
        if (!aAvant.Cles.contains(cle.key()) && cle->isEmpty())
            cle = aArbre.Cles.erase(cle);
        else
            ++cle;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *aArgc, char ***aArgv)
{
    fuzz::PreparerEnvironnement(aArgc, aArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    const QByteArray octets(reinterpret_cast<const char *>(aDonnees),
                            static_cast<qsizetype>(aTaille));
    for (const char *dossier : {"registre-machine", "registre-utilisateur", "parametres"})
        fuzz::ViderDossier(fuzz::Dossier(dossier));
    fuzz::EcrireFichier(FichierRegistre(PorteeRegistre::Machine), octets);
    fuzz::EcrireFichier(FichierRegistre(PorteeRegistre::Utilisateur), octets);

    TArbre avant = Parcourir(PorteeRegistre::Utilisateur);
    LireCommeLeProgramme(avant.Valeurs);

    const TypeVersion version{{20, 0, 1, 11}, QStringLiteral("ZEB")};
    registre::InitialiserRegistre(version, 10);
    RecreerServeursIP();
    TClientFuzz client;
    ChargerConfigurationClient(client);
    registre::LibererRegistre();

    TArbre apres = Parcourir(PorteeRegistre::Utilisateur);
    fuzz::Verifier(apres.Lisible == avant.Lisible);
    if (!avant.Lisible) {
        fuzz::Verifier(fuzz::LireFichier(FichierRegistre(PorteeRegistre::Utilisateur)) == octets);
    } else if (avant.Complet && apres.Complet) {
        const QString session = registre::RacineRegistre(version) + parametres::SousCleSession;
        RetirerValeurParDefaut(apres, avant, session);
        RetirerValeurParDefaut(avant, avant, session);
        fuzz::Verifier(apres.Cles == avant.Cles);
    }
    return 0;
}
