#pragma once
// The system journal: every event goes to syslog, identified by its category's number.
#include "journal/EventLogger.h"
#include "journal/I_JournalEvenements.h"

#include <QHash>

class TJournalEvenementsWindows : public IJournalEvenements
{
public:
    TJournalEvenementsWindows();

    void Ecrire(const QString &ACategorie, const QString &ATypeEvenement, const QString &ATitre,
                const QString &AMessage, quint32 ANiveau) override;
    void AjouterCategorie(const QString &AIdent, const QString &ANom, const QString &ADescription,
                          bool AObligatoire, quint32 ANiveauActivationMax,
                          quint32 ANiveauActivation) override;
    // There is no event viewer to open: the system journal is read with journalctl.
    void Afficher() override {}
    void ChangerNiveauActivation(const QString &, quint32) override {}

    quint32 NumeroCategorie(const QString &ANom) const { return FNumeros.value(ANom, 0); }

private:
    QHash<QString, quint32> FNumeros;
    quint32 FNombreNumeros = 0;
    TEventLogger FLogger;
};
