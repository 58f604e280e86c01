#pragma once
// What stopping the relay would cut: the connected users and web servers, and the
// confirmation text built from them.
#include <QString>

class TXiClientConnecte;

struct TypeComptesConnectes {
    int Utilisateurs = 0; // clients, whatever their user kind
    int ServeursWeb = 0;  // QUARIMO.net servers
};

TypeComptesConnectes CompterConnectes(const TXiClientConnecte *aClients);

// The lines about the counts, each ending with "\r\n", then the confirmation question;
// empty when nobody is connected (nothing to confirm).
QString TexteConfirmationArret(const TypeComptesConnectes &aComptes);
