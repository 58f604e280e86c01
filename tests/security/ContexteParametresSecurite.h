#pragma once
// A security parameters object on an in-memory parameters document, attached to its own
// black-listing object and presence limiter, with a frozen clock and its connections journal
// in a temporary folder.
#include "platform/Horloge.h"
#include "platform/I_PersistanceParametresApplicatif.h"
#include "security/BlackListageClientServeur.h"
#include "security/LimitationDemandeDePresence.h"
#include "security/ParametreSecuriteClientServeur.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &ATexte, std::ostream *AFlux)
{
    *AFlux << '"' << ATexte.toStdString() << '"';
}

// The parameters document kept in memory; counts the saves.
class TPersistanceMemoire : public IPersistanceParametresApplicatif
{
public:
    TPersistanceMemoire() { Document.appendChild(Document.createElement(QStringLiteral("ROOT"))); }
    bool Enregistrer() override
    {
        ++NombreEnregistrements;
        return true;
    }
    void Recharger() override {}
    QDomElement DocumentElement() const override { return Document.documentElement(); }

    // Stores the security element as a previous run would have left it.
    void Stocker(const QString &ATous, const QString &APasDeBlacklistage, const QString &AMachine)
    {
        QDomElement parametres =
            Document.createElement(QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR"));
        const auto ajouter = [&](const char *nom, const QString &texte) {
            QDomElement e = Document.createElement(QString::fromLatin1(nom));
            e.appendChild(Document.createTextNode(texte));
            parametres.appendChild(e);
        };
        ajouter("TOUSPARAMETRES", ATous);
        ajouter("MODEPASDEBLACKLISTAGE", APasDeBlacklistage);
        ajouter("MODEMACHINE", AMachine);
        Document.documentElement().appendChild(parametres);
    }

    QDomDocument Document;
    int NombreEnregistrements = 0;
};

// A function, not a global: the clock's conversions must not run during static
// initialisation, before their own constants exist.
inline TDateTime MomentParametres()
{
    return platform::EncoderDateHeure(2026, 3, 10, 10, 0, 0);
}

inline const QString CategoriePrivilegiee =
    QStringLiteral("ParametreSecuriteClientServeur_AdressePrivilegiee");
inline const QString CategorieControlee =
    QStringLiteral("ParametreSecuriteClientServeur_AdresseControlee");
inline const QString CategorieInterdite =
    QStringLiteral("ParametreSecuriteClientServeur_AdresseInderdite");
inline const QString CategorieServeurHttp =
    QStringLiteral("ParametreSecuriteClientServeur_AdresseServeurHttp");
inline const QString CategorieClient =
    QStringLiteral("ParametreSecuriteClientServeur_AdresseClient");
inline const QString CategorieAucune = QStringLiteral("ParametreSecuriteClientServeur_Aucune");

struct TContexteParametresSecurite {
    platform::THorlogeFixee Horloge{MomentParametres()};
    QTemporaryDir Dossier;
    std::shared_ptr<TPersistanceMemoire> Persistance = std::make_shared<TPersistanceMemoire>();
    TClassBlackListageClientServeur B;
    TClassLimitationDemandeDePresence L;
    std::shared_ptr<TParametreSecuriteClientServeur> P;

    // Creates and attaches the object as the relay server module does.
    void Creer()
    {
        P = std::make_shared<TParametreSecuriteClientServeur>(Persistance);
        P->SetDossierBase(Dossier.path());
        P->Brancher(&B, &L);
        P->ChargerEtAppliquer();
        P->SetDossierJournal(QStringLiteral("journaux"));
        P->SetNomJournal(QStringLiteral("connexions_relais"));
        P->ActualiserJournalisation();
    }

    // A window-made text with the given level and switches, extra entries, and the final ";".
    static QString Texte(int niveau, bool interdiction = true, bool filtrage = false,
                         const QString &entrees = QString())
    {
        return QStringLiteral("version 1.0;NiveauSecurite:%1;BOOLEAN:GererParInterdiction:%2;"
                              "BOOLEAN:FiltrageDesApplications:%3;")
                   .arg(niveau)
                   .arg(interdiction ? 1 : 0)
                   .arg(filtrage ? 1 : 0) +
               entrees + QStringLiteral(";");
    }
    static QString EntreeIP(const QString &debut, const QString &fin, const QString &categorie,
                            const QString &interdiction = CategorieAucune)
    {
        return QStringLiteral("IP:%1:%2:%3:%4;").arg(debut, fin, categorie, interdiction);
    }

    void Echec(const QString &ip, const QString &machine = QString())
    {
        B.EnregistrerResultatEvenement(QStringLiteral("Identification"), ip, machine, true,
                                       QStringLiteral("Login"));
    }
    bool Autoriser(const QString &ip, const QString &machine = QString())
    {
        TDateTime delai = 0;
        return B.AutoriserEvenement(ip, machine, delai);
    }
    QDomElement ElementStocke() const
    {
        return Persistance->DocumentElement().firstChildElement(
            QStringLiteral("PARAMETRESSECURITECLIENTSERVEUR"));
    }
    QString TexteStocke(const char *enfant) const
    {
        return ElementStocke().firstChildElement(QString::fromLatin1(enfant)).text();
    }
};
