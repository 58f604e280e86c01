/*
 * Moves the relay client's ports, connection mode and known servers between the configuration file
 * and memory. Loading walks the bytes once in file order and tests the remaining length before
 * each part. Each value is applied as soon as it is read, so a failure further on does not undo
 * it. Saving writes the same sequence, so a change of layout must be made in both functions. The
 * servers table and the kept byte are reached through globals, not through the client object.
 */
#include "settings/ConfigurationClient.h"

#include "core/FluxOctets.h"
#include "core/Type_ChaineCourte.h"
#include "platform/EcritureAtomique.h"
#include "settings/Const_Parametres.h"
#include "settings/DossierParametres.h"
#include "settings/LectureChaineCourte.h"
#include "settings/Registre.h"
#include "settings/XiServeursIP.h"

#include <QFile>
#include <QFileInfo>

using namespace parametres;

namespace
{

using TypeChaineCourte255 = TypeChaineCourte<255>;

// Carried from load to save without being interpreted here.
quint8 OctetReserve = 0;

// Sizes of the parts of the file.
constexpr qsizetype TailleSignature = 2;
constexpr qsizetype TailleOctetReserve = 1;
constexpr qsizetype TailleMode = 2;
constexpr qsizetype TailleNombre = 4;

QString ValeurServeur(int aRang, const char *aSuffixe)
{
    return registre::LireValeurClient(
        QStringLiteral("Serveur %1 %2").arg(aRang).arg(QLatin1String(aSuffixe)));
}

QString ValeurEtablissement(int aNumero, const char *aSuffixe)
{
    return registre::LireValeurClient(
        QStringLiteral("Serveur Etab%1 %2").arg(aNumero).arg(QLatin1String(aSuffixe)));
}

bool TexteVide(const QString &aTexte)
{
    // A single space counts as empty too, so it ends the numbered list just as a missing value
    // does.
    return aTexte.isEmpty() || aTexte == QLatin1String(" ");
}

// First run without a configuration file: the values the older client kept in the registry.
void ImporterRegistre(IClientRelaisConfigurable &aClient)
{
    // Defaults come first because the registry replaces only the UDP port, and only when it holds
    // one.
    aClient.InitialiserPorts();
    const QString portUdp = registre::LireValeurClient(ValeurPortUdpEnvoi);
    if (!portUdp.isEmpty())
        aClient.DefinirPortUdpServeur(portUdp);

    TXiServeursIP &table = ServeursIP();
    int rang = 1;
    // The first empty address ends the list: with ranks 1, 2 and 4 filled, rank 4 is not read.
    for (;; ++rang) {
        const QString adresse = ValeurServeur(rang, "AdresseIP");
        if (TexteVide(adresse))
            break;
        table.Ajouter(TypeServeursIP::Creer(false, 0, adresse, ValeurServeur(rang, "PortTCP"),
                                            ValeurServeur(rang, "Desc")));
    }
    // A rank still at 1 means that no numbered server was found; only then is the fixed local
    // address tried.
    if (rang == 1) {
        const QString fixe = registre::LireValeurClient(ValeurParametresIpLocalFixe);
        if (!TexteVide(fixe))
            table.Ajouter(TypeServeursIP::Creer(false, 0, fixe, PortServeurLocal,
                                                platform::Texte(ressources::CC_ServeurLocal)));
    }
    // These two entries are added without the emptiness test used above, and the address also
    // serves as the description.
    for (quint32 numero = 1; numero <= 2; ++numero) {
        const QString adresse = ValeurEtablissement(numero, "AdresseIP");
        table.Ajouter(TypeServeursIP::Creer(true, numero, adresse,
                                            ValeurEtablissement(numero, "PortTCP"), adresse));
    }
}

// The file ended before its announced content: drop it and go back to the default ports.
void FichierTronque(IClientRelaisConfigurable &aClient, const QString &aChemin)
{
    QFile::remove(aChemin);
    aClient.InitialiserPorts();
}

} // namespace

namespace parametres
{

TypeVersion VersionConfigurationClient()
{
    return TypeVersion{{20, 0, 1, 11}, QString()};
}

TypeVersion VersionNouveauFormatConfigurationClient()
{
    return TypeVersion{{15}, QString()};
}

quint8 OctetReserveClient()
{
    return OctetReserve;
}

void DefinirOctetReserveClient(quint8 aOctet)
{
    OctetReserve = aOctet;
}

} // namespace parametres

void ChargerConfigurationClient(IClientRelaisConfigurable &aClient)
{
    const QString chemin = FichierConfigurationClient();
    if (!QFileInfo::exists(chemin)) {
        ImporterRegistre(aClient);
        return;
    }
    QFile fichier(chemin);
    // A file that exists but cannot be read is left alone, like one of another kind.
    if (!fichier.open(QIODevice::ReadOnly))
        return;
    const QByteArray contenu = fichier.readAll();
    // Everything is in memory by now, and the file must be closed before FichierTronque may delete
    // it, which some platforms refuse for an open file.
    fichier.close();

    TLecteurOctets lecteur(contenu);
    // Has to be asked before each read below; a negative answer leads to FichierTronque.
    const auto disponible = [&](qsizetype aTaille) { return lecteur.Restant() >= aTaille; };

    if (!disponible(TailleSignature))
        return FichierTronque(aClient, chemin);
    if (lecteur.Lire16() != SignatureConfigurationClient)
        return;

    if (!disponible(TailleEnteteConfigurationClient))
        return FichierTronque(aClient, chemin);
    TypeVersion version;
    // All 32 words must be consumed to bring the reader to the byte after the header, although
    // only the low bytes of the first four form the version.
    for (int mot = 0; mot < TailleEnteteConfigurationClient / 2; ++mot) {
        const quint16 valeur = lecteur.Lire16();
        if (mot < 4)
            version.Nombres.append(static_cast<quint8>(valeur & 0xFF));
    }
    const bool ancien = version < VersionNouveauFormatConfigurationClient();
    // The size tested and the reader used must follow the same flag, otherwise the check would not
    // cover the bytes consumed.
    const qsizetype taillePort =
        ancien ? TypeChaineCourte255Ansi::TailleOctets : TypeChaineCourte255::TailleOctets;
    const auto lirePort = [&] {
        return ancien ? LireChaineCourteAnsi<255>(lecteur) : LireChaineCourte<255>(lecteur);
    };

    if (!disponible(TailleOctetReserve))
        return FichierTronque(aClient, chemin);
    DefinirOctetReserveClient(lecteur.Lire8());

    if (!disponible(taillePort))
        return FichierTronque(aClient, chemin);
    aClient.DefinirPortUdpServeur(lirePort());

    if (!disponible(TailleMode))
        return FichierTronque(aClient, chemin);
    aClient.DefinirModeConnexion(static_cast<quint8>(lecteur.Lire16() & 0xFF));

    if (!disponible(taillePort))
        return FichierTronque(aClient, chemin);
    aClient.DefinirPortLocal(lirePort());

    // The table is replaced only once the ports and mode have been read, so a file cut before this
    // point leaves the known servers as they were. The reference is taken afterwards because an
    // earlier one could designate the old table.
    RecreerServeursIP();
    TXiServeursIP &table = ServeursIP();
    if (!disponible(TailleNombre))
        return FichierTronque(aClient, chemin);
    const quint32 nombre = lecteur.Lire32();
    const qsizetype tailleEntree =
        ancien ? TypeServeursIP::TailleOctetsAncienne : TypeServeursIP::TailleOctets;
    // The announced number is not used to reserve anything: with 3 announced and 2 complete
    // entries present, both are added, then the third check fails and the file is deleted.
    for (quint32 i = 0; i < nombre; ++i) {
        if (!disponible(tailleEntree))
            return FichierTronque(aClient, chemin);
        table.Ajouter(ancien ? TypeServeursIP::LireAncien(lecteur) : TypeServeursIP::Lire(lecteur));
    }
}

bool EnregistrerConfigurationClient(IClientRelaisConfigurable &aClient)
{
    // The whole content is built in memory first, so the file is replaced in a single step at the
    // end.
    QByteArray octets;
    TEcrivainOctets ecrivain(octets);
    ecrivain.Ecrire16(SignatureConfigurationClient);
    const TypeVersion version = VersionConfigurationClient();
    for (int mot = 0; mot < TailleEnteteConfigurationClient / 2; ++mot)
        ecrivain.Ecrire16(mot < version.Nombres.size() && mot < 4 ? version.Nombres[mot] : 0);
    ecrivain.Ecrire8(OctetReserveClient());
    TypeChaineCourte255::DepuisTexte(aClient.PortUdpServeur()).Ecrire(ecrivain);
    ecrivain.Ecrire16(aClient.ModeConnexion());
    TypeChaineCourte255::DepuisTexte(aClient.PortLocal()).Ecrire(ecrivain);
    const TXiServeursIP &table = ServeursIP();
    // Must equal the number of entries written by the loop below, since the loader relies on it to
    // know where to stop.
    ecrivain.Ecrire32(static_cast<quint32>(table.Nombre()));
    for (const auto article : *table.ParCle())
        article.Enregistrement.Ecrire(ecrivain);

    return platform::EcrireFichierAtomique(FichierConfigurationClient(), octets);
}
