/*
 * Records calls in public fields instead of acting on them, so that a test can hand these objects
 * over as the real interfaces, run the code and then read what happened. Boxes pile up in call
 * order, while the publication object keeps a count and a stop flag and can be told to fail. The
 * application information is constant, which lets texts built from it be compared literally.
 * Nothing here resets the notes, so a new object is the simple way to start from the defaults.
 */
#pragma once
// Stand-ins shared by the tests of the relay client module and of the connection sequence:
// message boxes that note what was shown, a publication administrator, and the
// application-information service of the relay 20.0.1.11.
#include "platform/I_BoiteMessage.h"
#include "relay/I_AdministrationGestionPublication.h"
#include "shell/I_InformationApplication.h"

#include <vector>

namespace essairelais
{

struct TBoiteAffichee {
    platform::TypeBoiteMessage Type;
    QString Titre;
    QString Texte;
    int Delai = -1; // -1: an ordinary modal box
};

struct TBoitesEssai : platform::IBoiteMessage {
    std::vector<TBoiteAffichee> Boites;
    platform::BoutonMessage Afficher(platform::TypeBoiteMessage aType, const QString &aTitre,
                                     const QString &aTexte, const QList<platform::BoutonMessage> &,
                                     platform::BoutonMessage aDefaut) override
    {
        // Delai is left out and keeps its -1, which tells this box from a self-closing one. The
        // caller's default button is returned at once, so code that asks a question goes on along
        // its default path.
        Boites.push_back({aType, aTitre, aTexte});
        return aDefaut;
    }
    void AfficherFermetureAuto(platform::TypeBoiteMessage aType, const QString &aTitre,
                               const QString &aTexte, int aDelai) override
    {
        Boites.push_back({aType, aTitre, aTexte, aDelai});
    }
    // The text must match whole, case included; type, title and delay are not looked at.
    bool Contient(const QString &aTexte) const
    {
        for (const TBoiteAffichee &b : Boites)
            if (b.Texte == aTexte)
                return true;
        return false;
    }
};

struct TPublicationEssai : IAdministrationGestionPublication {
    int Publications = 0;
    bool Arret = false;
    // Stays in force until the test clears it, so each Publier fails meanwhile.
    bool Echec = false;
    void Depublier() override { Arret = true; }
    void Publier() override
    {
        // Counted, and the stop flag cleared, before the possible exception: two failed attempts
        // leave Publications at 2 and ArretDemande false.
        ++Publications;
        Arret = false;
        if (Echec)
            throw EExceptionGestionPublication(QStringLiteral(
                "Impossible d'activer le relais. Vérifiez vos paramètres de connexion."));
    }
    bool ArretDemande() const override { return Arret; }
    void EnregistrerParametres() override {}
    void InitialiserPorts() override {}
    qint32 Zero() const override { return 0; }
    void DeconnecterClient(qint32) override {}
    bool ActiverUdp() const override { return false; }
    void DefinirActiverUdp(bool) override {}
    QString PortUdpServeur() const override { return {}; }
    void DefinirPortUdpServeur(const QString &) override {}
    QString PortTcpServeur() const override { return {}; }
    void DefinirPortTcpServeur(const QString &) override {}
    bool ChargerDerniereBase() const override { return false; }
    void DefinirChargerDerniereBase(bool) override {}
};

// The relay is 20.0.1.11, shown with four numbers as "ZEB 2011 - 0.1.11" (20 + 1991, then
// the second to the fourth number).
struct TInformationApplicationEssai : IInformationApplication {
    QString CodeProduit() const override { return QStringLiteral("ZEB"); }
    QString NomApplication() const override { return QStringLiteral("Relais ZEB"); }
    QString NomCourt() const override { return QStringLiteral("RELAIS"); }
    TypeVersion Version() const override { return {{20, 0, 1, 11}, QStringLiteral("ZEB")}; }
    QString VersionFormatee(const QString &aPrefixe, int aNombre) const override
    {
        // One combination gets the real text; another prefix or count gives "?", which shows in
        // the compared text.
        return aPrefixe.isEmpty() && aNombre == 4 ? QStringLiteral("ZEB 2011 - 0.1.11")
                                                  : QStringLiteral("?");
    }
};

} // namespace essairelais
