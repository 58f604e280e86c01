#pragma once
// The known main servers (one table for the process, shown and edited by the client window).
//   Index(0): by NomMachine (non-unique);
//   Index(1): by HorsEtablissement, NumeroEtablissement, NomMachine, NomPort (unique key).
// Texts are compared without regard to case in the user's locale; key order puts the
// in-establishment entries first.
#include "core/Xi.h"
#include "settings/Type_ServeursIP.h"

class TXiServeursIP : public TXi<TypeServeursIP>
{
public:
    TXiServeursIP();

    TIndexComparaison<TypeServeursIP> *ParNomMachine() const { return Index(0); }
    TIndexComparaison<TypeServeursIP> *ParCle() const { return Index(1); }

    // Stores the entry of outside establishment aNumero: overwrites the outside entry that
    // has that number, or adds aServeur when there is none. Returns the article's number
    // (0 when the table refused the change).
    quint32 EnregistrerServeurHorsEtablissement(quint32 aNumero, const TypeServeursIP &aServeur);
};

// Case-insensitive comparison of two texts in the user's locale (-1, 0, 1).
int ComparerTexteSansCasse(const QString &aGauche, const QString &aDroite);

// The process's table, created empty on first use.
TXiServeursIP &ServeursIP();
// Empties it: done when the client window is created and whenever "Client.cfg" is read.
// References to the table stay valid.
void RecreerServeursIP();
