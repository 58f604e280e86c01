#pragma once
// What the security settings page edits, apart from its widgets: the level, the two
// switches, the two application interdictions and the address lists. It reads a parameters
// text and builds the one that the page applies after each change.
#include "security/EnregistrementParametreSecuriteClientServeur.h"

#include <QList>
#include <QString>
#include <optional>

// A range as a list shows it.
struct TPlageAdresses {
    QString Debut;
    QString Fin;
};

class TSaisieParametresSecurite
{
public:
    qint32 NiveauSecurite = 3;
    bool GererParInterdiction = true;
    bool FiltrageDesApplications = false;
    bool InterdireServeurHttp = false; // "Interdire ces adresses pour le client", QUARIMO.net
    bool InterdireRelais = false;      // the same for the relay list

    // Replaces everything by what the text says. The interdiction check boxes are cleared
    // first; the rest keeps its value when the text does not say it (or has no version).
    void Lire(const QString &aTexte);
    // "version 1.0;NiveauSecurite:3;BOOLEAN:...;IP:...;...;;"
    QString Texte() const;

    // The ranges of a category, in the order they were added.
    QList<TPlageAdresses> Plages(TypeParametreSecuriteClientServeur aCategorie) const;
    // False when the same range is listed already in that category.
    bool AjouterPlage(TypeParametreSecuriteClientServeur aCategorie, const QString &aDebut,
                      const QString &aFin);
    // The aRang-th range (from 0) of the category; false when there is none.
    bool SupprimerPlage(TypeParametreSecuriteClientServeur aCategorie, int aRang);

    const TXiEnregistrementParametreSecuriteClientServeur &Enregistrements() const
    {
        return FEnregistrements;
    }

private:
    void LireEntree(const QStringList &aEntree);
    QList<quint32> NumerosCategorie(TypeParametreSecuriteClientServeur aCategorie) const;

    TXiEnregistrementParametreSecuriteClientServeur FEnregistrements;
};

// The dotted form of a typed IPv4 address ("010.0.0.1" and "10.1" are read as the system
// reads them); nothing when the text is not an address.
std::optional<QString> NormaliserAdresseIP(const QString &aTexte);
