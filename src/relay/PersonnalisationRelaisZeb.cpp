// The edition's check of the main server's version.
#include "platform/I_BoiteMessage.h"
#include "relay/Const_RelaisClient.h"
#include "relay/I_MiseAJourAutomatique.h"
#include "relay/PersonnalisationRelais.h"
#include "shell/ApplicationOrvane.h"
#include "shell/DictionnaireExtensions.h"
#include "shell/I_InformationApplication.h"

// Returns true only when both versions are equal; a mismatch returns false, whatever is done about
// it. A lower relay tries the update through IMiseAJourAutomatique unless it runs from a remote
// drive or aMiseAJourEnCours is already set. The text left in message then decides whether a box
// is shown: it stays empty when an update was started or is being started, so those two refusals
// are silent.
bool TPersonnalisationRelaisZeb::VerifierVersionServeur(const TypeVersion &aVersionServeur,
                                                        bool &aMiseAJourEnCours)
{
    const auto information = InformationApplication();
    // Without the information service the comparison runs on a default TypeVersion.
    const TypeVersion versionRelais = information ? information->Version() : TypeVersion{};
    if (aVersionServeur == versionRelais)
        return true;

    QString message;
    if (versionRelais < aVersionServeur) {
        const bool surDisqueDistant =
            SurDisqueDistant ? SurDisqueDistant()
                             : TInstanceApplicationOrvane::Existe() &&
                                   TInstanceApplicationOrvane::Instance().SurDisqueDistant();
        if (surDisqueDistant) {
            message = platform::Texte(ressources::RC_MiseAJourDepuisRaccourci);
        } else if (!aMiseAJourEnCours) {
            // Starting the update runs nested loops: a second mismatch meanwhile is ignored.
            aMiseAJourEnCours = true;
            const auto miseAJour = TSingletonDictionnaireExtensions::Obtenir<IMiseAJourAutomatique>(
                guids::IMiseAJourAutomatique);
            // A missing update service and a refused start end the same way, in the message about
            // the lower version.
            if (miseAJour && miseAJour->MAJAuto(true, true, aVersionServeur)) {
                if (TerminerApplication)
                    TerminerApplication();
                else
                    TApplicationOrvane::Terminer();
            } else {
                message = platform::Texte(ressources::RC_VersionRelaisInferieure);
            }
            // Cleared on success and on failure alike, so a later mismatch can try the update
            // again.
            aMiseAJourEnCours = false;
        }
    } else {
        message = platform::Texte(ressources::RC_VersionRelaisSuperieure);
    }

    if (!message.isEmpty()) {
        // FormaterVersion, when set, writes both versions; otherwise the relay's goes through the
        // service, or through its plain text when there is none.
        const QString relais = FormaterVersion ? FormaterVersion(versionRelais, 4)
                               : information   ? information->VersionFormatee(QString(), 4)
                                               : versionRelais.Texte();
        const QString serveur =
            FormaterVersion ? FormaterVersion(aVersionServeur, 4) : aVersionServeur.Texte();
        platform::BoiteMessage().AfficherFermetureAuto(
            platform::TypeBoiteMessage::Erreur, message,
            platform::Texte(ressources::RC_VersionDuRelais) + relais + QStringLiteral("\r\n") +
                platform::Texte(ressources::RC_VersionDuServeur) + serveur,
            DELAI_FERMETURE_MESSAGE_MS);
    }
    return false;
}
