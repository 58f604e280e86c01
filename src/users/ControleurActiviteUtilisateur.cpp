/*
 * Measures the time since the last keyboard or mouse activity and raises the lock notification
 * once the delay has passed. The delay is read from the parameters document at construction and
 * written back when it is saved. Demarrer sets the due time and arms a single-shot timer, the
 * activity filter only moves the due time, and VerifierEcheance compares it with the clock when
 * the timer fires. FSurveille tells whether a watch is running, and activity or a timer check
 * outside one is ignored.
 */
#include "users/ControleurActiviteUtilisateur.h"

#include "platform/I_PersistanceParametresApplicatif.h"
#include "shell/MulticastEvent.h"
#include "users/Const_Verrouillage.h"
#include "users/I_AdministrationAuthentification.h"

#include <QDomDocument>
#include <climits>
#include <cmath>

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    std::shared_ptr<IPersistanceParametresApplicatif> aParametres,
    TMulticastEventsManager *aEvenements)
    : FParametres(std::move(aParametres)), FEvenements(aEvenements),
      FDelai(verrouillage::DelaiParDefaut)
{
    FMinuterie.setSingleShot(true);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] { VerifierEcheance(); });
    FFiltre.SurActivite = [this] { SurActivite(); };
    Lire();
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur()
{
    // The callback holds this, so it is cut before the members it uses are destroyed; the filter
    // is declared before the timer and the due time and therefore outlives them.
    FFiltre.SurActivite = nullptr;
}

void TControleurActiviteUtilisateur::Lire()
{
    if (!FParametres)
        return;
    const QDomElement delai = FParametres->DocumentElement()
                                  .firstChildElement(verrouillage::ElementControleur)
                                  .firstChildElement(verrouillage::ElementDelai);
    // A missing element gives an empty text, and a text that is no number or exceeds 32 bits fails
    // the conversion; FDelai then keeps its value. A stored 0 is accepted and makes Demarrer
    // refuse to watch.
    bool ok = false;
    const uint secondes = delai.text().trimmed().toUInt(&ok);
    if (!delai.isNull() && ok)
        FDelai = secondes;
}

void TControleurActiviteUtilisateur::Enregistrer()
{
    if (!FParametres)
        return;
    QDomElement racine = FParametres->DocumentElement();
    if (racine.isNull())
        return;
    QDomDocument document = racine.ownerDocument();
    QDomElement controleur = document.createElement(verrouillage::ElementControleur);
    QDomElement delai = document.createElement(verrouillage::ElementDelai);
    delai.appendChild(document.createTextNode(QString::number(FDelai)));
    controleur.appendChild(delai);
    const QDomElement ancien = racine.firstChildElement(verrouillage::ElementControleur);
    // The element is replaced whole, so the document never gathers a second one at each save.
    if (ancien.isNull())
        racine.appendChild(controleur);
    else
        racine.replaceChild(controleur, ancien);
    FParametres->Enregistrer();
}

void TControleurActiviteUtilisateur::Arreter()
{
    FSurveille = false;
    FMinuterie.stop();
}

void TControleurActiviteUtilisateur::Demarrer()
{
    if (FDelai == 0) {
        Arreter();
        return;
    }
    // A call during a watch changes nothing, not even the due time, so repeated calls cannot put
    // off the lock.
    if (!FSurveille) {
        FSurveille = true;
        FEcheance = platform::Maintenant() + FDelai * platform::UneSeconde;
        // The product is computed in 64 bits and capped to the timer's int range: above 2147483 s
        // the timer fires early and VerifierEcheance waits for the rest.
        FMinuterie.start(int(qMin<quint64>(quint64(FDelai) * 1000, INT_MAX)));
    }
}

void TControleurActiviteUtilisateur::DefinirDelai(quint32 aSecondes)
{
    FDelai = aSecondes;
    Enregistrer();
    // Watching starts again with the new delay counted from now.
    Arreter();
    Demarrer();
}

void TControleurActiviteUtilisateur::DefinirDelaiParDefaut()
{
    FDelai = verrouillage::DelaiParDefaut;
}

void TControleurActiviteUtilisateur::SurActivite()
{
    if (FSurveille)
        FEcheance = platform::Maintenant() + FDelai * platform::UneSeconde;
}

void TControleurActiviteUtilisateur::VerifierEcheance()
{
    if (!FSurveille)
        return;
    // With a delay of 180 s and activity at 100 s, the timer fires at 180 s, finds 100 s left and
    // is armed for 100000 ms. Rounding up turns a remainder below one millisecond into 1 ms rather
    // than 0.
    const double resteMs =
        std::ceil((FEcheance - platform::Maintenant()) / platform::UneMilliseconde);
    if (resteMs > 0) {
        FMinuterie.start(int(qMin<double>(resteMs, INT_MAX)));
        return;
    }
    // Stopped before the notification, so that a handler which starts a new watch does not see it
    // cancelled on return.
    Arreter();
    if (FEvenements)
        FEvenements->Evenement<TNotificationVerrouillageIU>().Invoke();
}
