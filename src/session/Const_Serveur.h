#pragma once
// Constants and resource texts of the server session. Every user-visible text of the server
// session is declared once below and read through platform::Texte().
#include "platform/Ressources.h"

#include <QString>
#include <QtGlobal>
#include <span>

// One black-listing event as the server session declares it at creation.
struct TypeDeclarationEvenementBlackListage {
    const char *Nom;
    bool Machine;
    bool Ip;
    quint32 Malus;
    quint32 Bonus;
};

// The five events, in declaration order.
std::span<const TypeDeclarationEvenementBlackListage> EvenementsBlackListageServeur();

// The guest login text.
inline constexpr char LOGIN_INVITE[] = "INV";

// Journal entry of an exception that stops the server (titled with the transport's
// "Anomalie" text).
inline constexpr char CATEGORIE_JOURNAL_BASE[] = "Base";
inline constexpr char SOURCE_GESTION_EXCEPTION_ARRET[] = "GestionExceptionArretServeur";
inline constexpr char CONTEXTE_DESERIALISER_TCP[] = "DeserialiserEtGererOrdreReseauTcp";

// Asynchronous-send options of the users-base change orders.
inline constexpr qint32 OPTION_MODIF_PROFIL_SERVEUR = 32;
inline constexpr qint32 OPTION_MODIF_BASE_UTILISATEURS = 64;
// Interlocutor registered at start-up for the users-base change orders.
inline constexpr qint32 IDENT_INTERLOCUTEUR_BASE_UTILISATEURS = 8;

namespace ressources
{

inline constexpr TRessourceTexte TR_RetransmissionOrdreImpossible{
    "TR_RetransmissionOrdreImpossible",
    "Impossible de retransmettre l'ordre réseau au destinataire approprié (non actif) !"};
inline constexpr TRessourceTexte TR_LoginEnTantQuInvite{"TR_LoginEnTantQuInvite",
                                                        "Login en tant qu'invité"};
inline constexpr TRessourceTexte TR_RaisonIdentification{"TR_RaisonIdentification",
                                                         "Identification"};
inline constexpr TRessourceTexte TR_RaisonAuthentification{"TR_RaisonAuthentification",
                                                           "Authentification"};

} // namespace ressources
