/*
 * Supplies the French wording for the demonstration client from a single table keyed by
 * TexteClient. A caller asks for a text by its enumerator, gets the pattern with its numbered
 * markers still in place, and fills them itself. The table is built once and never modified
 * afterwards, so calls share no changing state and can come in any order.
 */
#include "Const_ZebClient.h"

#include <QHash>

// QString::arg replaces the lowest-numbered marker left, so values are passed by number, not by
// position in the sentence. For ResultatCharge, 8, 4000, 2 and 2000 in that order give "Charge : 8
// clients, 4000 ordres en 2 s, 2000 ordres par seconde". Rewording may move the markers about, but
// renumbering them, or adding or dropping one, means changing the callers too.
QString TexteZebClient(TexteClient aTexte)
{
    // Built on the first call, then kept for the whole run; the language makes that first
    // initialisation thread-safe. Entries are found by key, so their order need not follow the
    // enum. The compiler does not check that each enumerator has an entry: a new one must be added
    // here as well. In CpuClient the lone % after %2 is followed by a space, so arg leaves it as a
    // plain percent sign.
    static const QHash<TexteClient, QString> textes = {
        {TexteClient::Usage,
         QStringLiteral("Usage : zebclient [--adresse hôte[:port]] [--port-udp port] "
                        "[--diffusion adresse] --login nom [--mot-de-passe texte] "
                        "[--echo octets] [--nombre M] [--charge N] [--delai-max secondes] "
                        "[--duree secondes] [--attendre] [--mode-exclusif] [--motif texte] "
                        "[--clair] [--cpu-processus pid] [--depart-fichier chemin]")},
        {TexteClient::OptionInconnue, QStringLiteral("Option inconnue : %1")},
        {TexteClient::ValeurInvalide, QStringLiteral("Valeur invalide pour %1 : %2")},
        {TexteClient::RechercheServeur,
         QStringLiteral("Recherche d'un serveur par présence UDP (port %1)...")},
        {TexteClient::ServeurTrouve, QStringLiteral("Serveur trouvé : %1, port TCP %2")},
        {TexteClient::ConnexionServeur, QStringLiteral("Connexion au serveur %1:%2...")},
        {TexteClient::Connecte, QStringLiteral("Client %1 connecté (connexion %2)")},
        {TexteClient::Identification, QStringLiteral("Client %1 : identification de « %2 »")},
        {TexteClient::LoginAccepte,
         QStringLiteral("Client %1 : login accepté (utilisateur %2, statut %3)")},
        {TexteClient::LoginRefuse, QStringLiteral("Login refusé (résultat %1)")},
        {TexteClient::ServeurIntrouvable, QStringLiteral("Serveur introuvable")},
        {TexteClient::ConnexionPerdue, QStringLiteral("Connexion au serveur perdue")},
        {TexteClient::EchoEnvoye,
         QStringLiteral("Client %1 : requête d'écho de %2 octets envoyée")},
        {TexteClient::EchoRecu,
         QStringLiteral("Client %1 : réponse d'écho reçue (%2 octets, %3 µs)")},
        {TexteClient::EchoIncorrect,
         QStringLiteral("Client %1 : réponse d'écho incorrecte (%2 octets au lieu de %3)")},
        {TexteClient::EchoEnEchec, QStringLiteral("Client %1 : écho en échec : %2")},
        {TexteClient::OrdreRecu, QStringLiteral("Commande %1 reçue du serveur : %2")},
        {TexteClient::MessageLibreRecu, QStringLiteral("Message de %1 reçu : %2")},
        {TexteClient::MessageRecu, QStringLiteral("Client %1 : message reçu : %2")},
        {TexteClient::Attente,
         QStringLiteral("Échos terminés ; connexion gardée %1 s pour les ordres du serveur")},
        {TexteClient::Termine, QStringLiteral("Terminé : %1 réponses reçues")},
        {TexteClient::ResultatCharge,
         QStringLiteral("Charge : %1 clients, %2 ordres en %3 s, %4 ordres par seconde")},
        {TexteClient::CpuProcessus,
         QStringLiteral("CPU du processus %1 : %2 µs par ordre (%3 µs en %4 ordres)")},
        {TexteClient::CpuClient,
         QStringLiteral("CPU du client : %1 µs par ordre, %2 % de la fenêtre")},
        {TexteClient::ClientsPrets, QStringLiteral("Clients prêts : %1, départ quand %2 existe")},
        {TexteClient::DepartAbsent, QStringLiteral("Départ non donné : %1 n'existe toujours pas")},
        {TexteClient::Latences, QStringLiteral("Latence : p50 %1 µs, p99 %2 µs, max %3 µs")},
        {TexteClient::MotDePasseAbsent,
         QStringLiteral("Login absent : indiquer --login (et --mot-de-passe ou "
                        "ZEB_MOT_DE_PASSE)")},
        {TexteClient::Deconnecte,
         QStringLiteral("Client %1 : déconnecté par le serveur, cause %2 (%3), date %4")},
        {TexteClient::DeconnecteParServeur, QStringLiteral("Déconnecté par le serveur")},
        {TexteClient::CanalChiffre, QStringLiteral("Client %1 : canal chiffré")},
        {TexteClient::CanalClair, QStringLiteral("Client %1 : canal en clair")},
        {TexteClient::ModeExclusifDemande,
         QStringLiteral("Client %1 : demande de mode exclusif envoyée")},
        {TexteClient::ModeExclusifReponse,
         QStringLiteral("Client %1 : réponse à la demande de mode exclusif : %2")},
        {TexteClient::BaseModifiee,
         QStringLiteral("Client %1 : base des utilisateurs modifiée : %2 %3 (%4)")},
        {TexteClient::AttenteArret,
         QStringLiteral("Échos terminés ; connexion gardée jusqu'à l'arrêt")},
        {TexteClient::SignalArret, QStringLiteral("Signal d'arrêt reçu")},
    };
    // value() does not insert, and yields a null QString for a key without an entry: a forgotten
    // text shows up as an empty line, not as an error.
    return textes.value(aTexte);
}
