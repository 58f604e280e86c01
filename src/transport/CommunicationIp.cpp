#include "transport/CommunicationIp.h"

#include "core/FormatTexte.h"
#include "platform/Exception.h"
#include "transport/Const_Transport.h"
#include "transport/IPAddress.h"
#include "transport/MemoireLibre.h"
#include "transport/TraceReseau.h"
#include "transport/Type_EnveloppeOrdreReseau.h"

#include <QSysInfo>

TCommunicationIp::TCommunicationIp(QObject *aParent)
    : QObject(aParent), FAdresseLocale(TIPAddress::Any().ToString()),
      FAdresseServeur(TIPAddress::Loopback().ToString()),
      FOrdresReseau(std::make_unique<TXiOrdreReseau>())
{
    journal::InitialiserTracesReseau();
    EnregistrerOrdre(CM_DEMANDER_HOST, Traitement<&TCommunicationIp::TraiterDemanderHost>());
    EnregistrerOrdre(CM_ENVOYER_HOST, Traitement<&TCommunicationIp::TraiterEnvoyerHost>());
    EnregistrerOrdre(CM_DECONNEXION, Traitement<&TCommunicationIp::TraiterDeconnexion>());
}

TCommunicationIp::~TCommunicationIp()
{
    // The derived part is already destroyed here, hence the qualified call. MDA_Aucun matters: any
    // other cause would send a disconnection through EnvoyerDonnees, which is pure virtual at this
    // point.
    if (FActif)
        TCommunicationIp::DesactiverCommunication(MDA_Aucun);
}

// ---- Order table ----

void TCommunicationIp::EnregistrerOrdre(quint32 aOrdreID, const QString &aNom, quint32 aTailleMin,
                                        quint32 aTailleMax, TypeTraitementOrdre aTraitement)
{
    TypeOrdreReseau ordre;
    ordre.OrdreID = aOrdreID;
    ordre.Nom = aNom;
    // Lowering both bounds to the same ceiling keeps a well-ordered pair well ordered. A minimum
    // left above the maximum would make TraiterOrdreReseau refuse every size.
    ordre.TailleMin = qMin(aTailleMin, TAILLE_MAX_ORDRE);
    ordre.TailleMax = qMin(aTailleMax, TAILLE_MAX_ORDRE);
    ordre.TraitementOrdre = std::move(aTraitement);
    FOrdresReseau->Ajouter(ordre);
}

void TCommunicationIp::EnregistrerOrdre(quint32 aOrdreID, TypeTraitementOrdre aTraitement)
{
    const TypeDefinitionOrdre *d = DefinitionOrdre(aOrdreID);
    // An order without a known definition gets its number as its name and bounds from 0 to the
    // ceiling. The table then filters nothing by size, so its handler has to check aTaille itself.
    if (!d) {
        EnregistrerOrdre(aOrdreID, FormaterTexte(QStringLiteral("%x"), {aOrdreID}), 0,
                         TAILLE_MAX_ORDRE, std::move(aTraitement));
        return;
    }
    EnregistrerOrdre(aOrdreID, QString::fromLatin1(d->Nom), d->TailleMin, d->TailleMax,
                     std::move(aTraitement));
}

bool TCommunicationIp::ChercherOrdre(quint32 aOrdreID, TypeOrdreReseau &aOrdre) const
{
    const TypeOrdreReseau *ordre = FOrdresReseau->Chercher(aOrdreID);
    if (!ordre)
        return false;
    // The caller gets its own record rather than a pointer into the table, so later registrations
    // do not affect it. On a miss aOrdre keeps what it held.
    aOrdre = *ordre;
    return true;
}

QString TCommunicationIp::NomOrdre(quint32 aOrdreID) const
{
    const TypeOrdreReseau *ordre = FOrdresReseau->Chercher(aOrdreID);
    return ordre ? ordre->Nom : FormaterTexte(QStringLiteral("%x"), {aOrdreID});
}

QString TCommunicationIp::NomProtocole() const
{
    // Without a default label the compiler can warn when a protocol is added to the enumeration
    // and not named here. The text after the switch covers any other value.
    switch (FProtocole) {
    case UDP:
        return QStringLiteral("UDP");
    case TCP:
        return QStringLiteral("TCP");
    }
    return QStringLiteral("???");
}

// ---- Life cycle ----

namespace
{

// Identity of a transport in the trace lines.
QVariant Identite(const void *aObjet)
{
    // The address goes through an integer because the %x of the trace formats takes a number;
    // qulonglong holds a pointer of 32 or 64 bits.
    return QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(aObjet)));
}

// Traces an entry line and indents; the exit line is traced and outdented on destruction.
class TTraceEntreeSortie
{
public:
    TTraceEntreeSortie(const TCommunicationIp *aObjet, const char *aOperation)
        : FObjet(aObjet), FOperation(aOperation)
    {
        if (TTraceSimple *t = TraceReseau(1)) {
            t->FormatterEtTracer(
                QStringLiteral("TCommunicationIp(%x %s).%s () --->"),
                {Identite(FObjet), FObjet->NomProtocole(), QString::fromLatin1(FOperation)}, 1);
            t->Indenter();
        }
    }
    // Runs on each way out of the scope, including an exception thrown by an event, so the exit
    // line does not depend on the return path.
    ~TTraceEntreeSortie()
    {
        if (TTraceSimple *t = TraceReseau(1)) {
            // Outdenting comes first so that the exit line stands at the level of the entry line,
            // which was traced before indenting.
            t->Desindenter();
            t->FormatterEtTracer(
                QStringLiteral("TCommunicationIp(%x %s).%s () <---"),
                {Identite(FObjet), FObjet->NomProtocole(), QString::fromLatin1(FOperation)}, 1);
        }
    }

private:
    // Not owned. The destructor still reads the transport, so an event called by Activer or
    // Desactiver must not delete it.
    const TCommunicationIp *FObjet;
    // The pointer is kept without copying the text, so it must outlive the object; the callers
    // pass string literals.
    const char *FOperation;
};

} // namespace

bool TCommunicationIp::Activer(bool aForcer)
{
    // False here means that there was nothing to do, not that the transport is off. Actif() gives
    // the state.
    if (FActif)
        return false;
    TTraceEntreeSortie trace(this, "Activer");
    // An unassigned event counts as consent. aForcer skips the question altogether, but
    // SurActivation is still called afterwards.
    if (aForcer || !SurRequeteActivation || SurRequeteActivation(this)) {
        FActif = ActiverCommunication();
        if (FActif && SurActivation)
            SurActivation(this);
    }
    // FActif is read after SurActivation has run: if that event deactivates the transport, the
    // result is false.
    return FActif;
}

bool TCommunicationIp::Desactiver(TypeModeDeconnexionApplicatif aCause, bool aForcer)
{
    if (!FActif)
        return false;
    TTraceEntreeSortie trace(this, "Desactiver");
    if (aForcer || !SurRequeteDesactivation || SurRequeteDesactivation(this)) {
        // The result of the virtual method is inverted: true (closed) gives FActif = false, while
        // an override that answers false leaves the transport active and SurDesactivation
        // uncalled.
        FActif = !DesactiverCommunication(aCause);
        if (!FActif && SurDesactivation)
            SurDesactivation(this);
    }
    return !FActif;
}

bool TCommunicationIp::ActiverCommunication()
{
    // Set here although Activer stores the result as well: an override that calls the base method
    // first already sees an active transport in the rest of its own code.
    FActif = true;
    if (TTraceSimple *t = TraceReseau(1))
        t->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).ActiverCommunication () !"),
                             {Identite(this), NomProtocole()}, 1);
    return true;
}

bool TCommunicationIp::DesactiverCommunication(TypeModeDeconnexionApplicatif aCause)
{
    // The farewell goes out before FActif falls. An override that relies on it must call this
    // method while its sockets can still send. With MDA_Aucun the transport closes without a word
    // to its peers.
    if (aCause != MDA_Aucun) {
        TypeInfosEchange destination;
        DestinationParDefaut(destination);
        EnvoyerDeconnexion(destination, aCause, 0);
    }
    FActif = false;
    if (TTraceSimple *t = TraceReseau(1))
        t->FormatterEtTracer(QStringLiteral("TCommunicationIp(%x %s).DesactiverCommunication () !"),
                             {Identite(this), NomProtocole()}, 1);
    return true;
}

void TCommunicationIp::DestinationParDefaut(TypeInfosEchange &aInfosEchange) const
{
    // The disconnection sent on closing uses this destination: everyone connected, with no
    // particular connection number. A transport with a narrower default overrides the method.
    aInfosEchange = TypeInfosEchange{0, GE_TousConnectes};
}

// ---- Sending ----

void TCommunicationIp::TraceEnvoiOrdre(const TypeInfosEchange &aInfosEchange,
                                       quint32 aOrdreID) const
{
    // The arguments, including the table lookup of NomOrdre, are evaluated only when there is a
    // trace for level 9, so an untraced send does not pay for them.
    if (TTraceSimple *t = TraceReseau(9))
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationIp(%x, %s/#%d).EnvoyerOrdre (Ordre : %s)"),
            {Identite(this), NomProtocole(), aInfosEchange.IdentConnexion, NomOrdre(aOrdreID)}, 9);
}

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange &aInfosEchange, quint32 aOrdreID)
{
    EnvoyerOrdre(aInfosEchange, aOrdreID, nullptr, 0);
}

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                    const void *aParametre, quint32 aTaille)
{
    TraceEnvoiOrdre(aInfosEchange, aOrdreID);
    // aInfosEchange serves twice: it is encoded into the frame for the receiver, then tells
    // EnvoyerDonnees which recipients to write to.
    const QByteArray trame =
        TCodecTrame::Instance().EncoderTrame(aOrdreID, aInfosEchange, aParametre, aTaille);
    // An empty array is a failed compression. The order is then dropped, and the caller learns
    // nothing of it since the method returns no result.
    if (!trame.isEmpty())
        EnvoyerDonnees(aInfosEchange, trame);
}

void TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange &aInfosEchange,
                                          const QString &aNomOrdre, qint32 aAutorisationsSpeciales,
                                          qint32 aIdentifiantInterlocuteur, const void *aDonnees,
                                          quint32 aTaille)
{
    if (TTraceSimple *t = TraceReseau(9)) {
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationIp(%x, %s/#%d).EnvoyerOrdreReseau (OrdreReseau : %s)"),
            {Identite(this), NomProtocole(), aInfosEchange.IdentConnexion, aNomOrdre}, 9);
        // This path encodes its frame itself instead of going through EnvoyerOrdre, so the usual
        // line for the envelope order has to be traced here.
        TraceEnvoiOrdre(aInfosEchange, CM_ENVOYER_OrdreReseau);
    }
    TypeEnteteEnvoyerOrdreReseau entete;
    // The destination travels inside the envelope too, besides the copy that the codec puts in the
    // frame.
    entete.Destination = aInfosEchange;
    entete.NomOrdre = TypeChaineCourte128::DepuisTexte(aNomOrdre);
    entete.AutorisationsSpeciales = aAutorisationsSpeciales;
    entete.IdentifiantInterlocuteur = aIdentifiantInterlocuteur;
    // Size of the data alone, without this header. For 20 bytes of data Taille is 20, and the
    // order's parameter is TailleOctets + 20 bytes long.
    entete.Taille = aTaille;
    // TypeMorceau holds a bare pointer, so these bytes must live until EncoderTrame returns; the
    // local variable ensures it.
    const QByteArray octetsEntete = entete.Octets();
    // The serialised bytes go to the compressor as they are, behind the envelope header.
    const QByteArray trame = TCodecTrame::Instance().EncoderTrame(
        CM_ENVOYER_OrdreReseau, aInfosEchange,
        {TypeMorceau{octetsEntete.constData(), octetsEntete.size()},
         TypeMorceau{aDonnees, aTaille}});
    if (!trame.isEmpty())
        EnvoyerDonnees(aInfosEchange, trame);
}

void TCommunicationIp::RepondreOrdreReseau(const TypeInfosEchange &aInfosEchange,
                                           const QString &aNomOrdre, const void *aDonnees,
                                           quint32 aTaille)
{
    if (TTraceSimple *t = TraceReseau(9)) {
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationIp(%x, %s/#%d).RepondreOrdreReseau (OrdreReseau : %s)"),
            {Identite(this), NomProtocole(), aInfosEchange.IdentConnexion, aNomOrdre}, 9);
        TraceEnvoiOrdre(aInfosEchange, CM_REPONDRE_OrdreReseau);
    }
    // The reply's header is filled with a name and a size only. The receiver has the name and
    // aInfosEchange to relate it to its request.
    TypeEnteteRepondreOrdreReseau entete;
    entete.NomOrdre = TypeChaineCourte128::DepuisTexte(aNomOrdre);
    entete.Taille = aTaille;
    // The receiving side skips TailleOctets bytes to reach the data, so the serialised header must
    // have exactly that length. A field added to it changes the format for both ends.
    const QByteArray octetsEntete = entete.Octets();
    const QByteArray trame = TCodecTrame::Instance().EncoderTrame(
        CM_REPONDRE_OrdreReseau, aInfosEchange,
        {TypeMorceau{octetsEntete.constData(), octetsEntete.size()},
         TypeMorceau{aDonnees, aTaille}});
    if (!trame.isEmpty())
        EnvoyerDonnees(aInfosEchange, trame);
}

void TCommunicationIp::EnvoyerDeconnexion(const TypeInfosEchange &aInfosEchange,
                                          TypeModeDeconnexionApplicatif aCause, double aParam)
{
    TypeParametreDeconnexion parametre;
    parametre.Cause = aCause;
    parametre.Param = aParam;
    QByteArray octets;
    // Reserves the full size once, so that the writer does not reallocate field by field. The size
    // sent is still that of the bytes really written.
    octets.reserve(TypeParametreDeconnexion::TailleOctets);
    TEcrivainOctets e(octets);
    parametre.Ecrire(e);
    EnvoyerOrdre(aInfosEchange, CM_DECONNEXION, octets.constData(), quint32(octets.size()));
}

void TCommunicationIp::DemanderHost(const TypeInfosEchange &aInfosEchange)
{
    EnvoyerOrdre(aInfosEchange, CM_DEMANDER_HOST);
}

void TCommunicationIp::EnvoyerHostClient(const TypeInfosEchange &aInfosEchange)
{
    TypeEnvoiHostClient host;
    // Without this event the record leaves with its default values. The connection number lets the
    // event fill it according to the recipient.
    if (RemplirHostClient)
        RemplirHostClient(this, aInfosEchange.IdentConnexion, host);
    const QByteArray octets = host.Octets();
    // Client and server records share the number CM_ENVOYER_HOST, so the number does not say which
    // one arrives: the receiver has to know it from its own role.
    EnvoyerOrdre(aInfosEchange, CM_ENVOYER_HOST, octets.constData(), quint32(octets.size()));
}

void TCommunicationIp::EnvoyerHostServeur(const TypeInfosEchange &aInfosEchange)
{
    TypeEnvoiHostServeur host;
    if (RemplirHostServeur)
        RemplirHostServeur(this, aInfosEchange.IdentConnexion, host);
    // Set after the event on purpose of order: the machine name replaces whatever
    // RemplirHostServeur may have put in Host.
    host.Host.DefinirTexte(QSysInfo::machineHostName());
    const QByteArray octets = host.Octets();
    EnvoyerOrdre(aInfosEchange, CM_ENVOYER_HOST, octets.constData(), quint32(octets.size()));
}

// ---- Receiving ----

void TCommunicationIp::TraiterDonneesRecues(std::shared_ptr<TBufferDynamique> aBuffer,
                                            const TypeSockAddrIn &aAdresse,
                                            const TypeFormatFluxDonnees &aFormatReception,
                                            const QString &aIdentifiantMachine, qint32 aIdentSource)
{
    if (!aBuffer)
        return;
    // Copies: a handler may remove the peer whose record these come from.
    const TypeSockAddrIn adresse = aAdresse;
    const TypeFormatFluxDonnees format = aFormatReception;
    const QString identifiantMachine = aIdentifiantMachine;
    TypeMessageRecu message;
    qint64 volume = 0;
    // The count on entry. A difference at the end also covers anomalies reported deeper down, by
    // DecoderTrame, TraiterOrdreReseau or a handler.
    const quint64 anomalies = FNombreAnomalies;
    bool continuer = true;
    while (continuer && FActif) {
        // Asked for each frame: a login granted by the previous frame opens the next one.
        const TypeBudgetReception budget = BudgetReception(aIdentSource);
        const TypeResultatDecodage resultat = DecoderTrame(
            *aBuffer, adresse, format, identifiantMachine, message, budget.TailleMessageMax);
        // Read straight after the decoding: the codec is shared by the thread, and a handler
        // running a nested event loop could decode other frames and replace the figure. The
        // maximum keeps the largest block of the whole read.
        volume = qMax(volume, TCodecTrame::Instance().VolumeDernierDecodage());
        // Two cases end here. With no complete frame, the bytes stay buffered until the next
        // reception completes them; after an anomaly, the codec has already cleared the buffer.
        if (resultat != TypeResultatDecodage::Message)
            break;
        // A frame speaking for a connection it may not represent is dropped without counting as an
        // anomaly, and the frames behind it are still read.
        if (!IdentEmetteurAdmis(aIdentSource, message.InfosEchange.IdentConnexion)) {
            message.Parametre = QByteArray();
            continue;
        }
        // The budget dates from before this frame was decoded, so the order is judged by the login
        // state in which it arrived.
        if (budget.AvantLogin && !OrdreAdmisAvantLogin(message.OrdreID)) {
            SignalerAnomalieEchange(adresse,
                                    FormaterTexte(platform::Texte(ressources::TR_OrdreAvantLogin),
                                                  {NomOrdre(message.OrdreID), message.OrdreID}),
                                    identifiantMachine);
            // The frames behind go too. This is stricter than for an unknown order, which
            // TraiterOrdreReseau reports and skips while the loop goes on.
            aBuffer->Clear();
            break;
        }
        // The handler receives a bare pointer into message.Parametre, which is released just
        // below: one that needs the bytes after returning must copy them. The size fits in 32 bits
        // because the decoding is bounded by TailleMessageMax.
        continuer =
            TraiterOrdreReseau(adresse, message.InfosEchange, message.OrdreID,
                               reinterpret_cast<const quint8 *>(message.Parametre.constData()),
                               quint32(message.Parametre.size()), identifiantMachine);
        message.Parametre = QByteArray();
    }
    // Decided once per read on the largest block seen, so a big frame followed by small ones still
    // counts, and reads below the threshold avoid the cost.
    if (volume >= SEUIL_RENDRE_MEMOIRE)
        RendreMemoireLibre();
    // Called once however many anomalies the read brought, and last, with the local copies: an
    // override may then remove the peer without the loop touching it again.
    if (FNombreAnomalies != anomalies)
        ApresAnomaliesEchange(aIdentSource, adresse, identifiantMachine);
}

TypeBudgetReception TCommunicationIp::BudgetReception(qint32) const
{
    return {};
}

void TCommunicationIp::ApresAnomaliesEchange(qint32, const TypeSockAddrIn &, const QString &) {}

bool TCommunicationIp::IdentEmetteurAdmis(qint32, qint32) const
{
    return true;
}

TypeResultatDecodage TCommunicationIp::DecoderTrame(TBufferDynamique &aBuffer,
                                                    const TypeSockAddrIn &aAdresse,
                                                    const TypeFormatFluxDonnees &aFormatReception,
                                                    const QString &aIdentifiantMachine,
                                                    TypeMessageRecu &aMessage,
                                                    quint32 aTailleMessageMax)
{
    QString anomalie;
    const TypeResultatDecodage resultat = TCodecTrame::Instance().DecoderTrame(
        aBuffer, aFormatReception, aMessage, anomalie, aTailleMessageMax);
    // The codec has already cleared the buffer; what remains is to report the reason, which also
    // raises the count watched by TraiterDonneesRecues.
    if (resultat == TypeResultatDecodage::Anomalie)
        SignalerAnomalieEchange(aAdresse, anomalie, aIdentifiantMachine);
    return resultat;
}

bool TCommunicationIp::TraiterOrdreReseau(const TypeSockAddrIn &aAdresse,
                                          const TypeInfosEchange &aInfosEchange, quint32 aOrdreID,
                                          const quint8 *aParametre, quint32 aTaille,
                                          const QString &aIdentifiantMachine)
{
    // Comes before every check, so an override also sees keep-alives, unknown orders and orders of
    // a wrong size.
    AvantTraiterOrdreReseau(aAdresse, aInfosEchange, aOrdreID);
    // A frame dropped by the codec also arrives as number 0 without a parameter and ends here. As
    // the return precedes the lookup, a handler registered under 0 would not be called.
    if (aOrdreID == 0) {
        // Keep-alive: dropped; a parameter with it is malformed.
        if (aTaille != 0)
            SignalerAnomalieEchange(
                aAdresse, FormaterTexte(platform::Texte(ressources::TR_OrdreNulNonTrouve), {0}),
                aIdentifiantMachine);
        return true;
    }
    const TypeOrdreReseau *ordre = FOrdresReseau->Chercher(aOrdreID);
    // The codec has already separated this frame from the next, so an unknown number costs one
    // frame and the reading can go on.
    if (!ordre) {
        SignalerAnomalieEchange(
            aAdresse, FormaterTexte(platform::Texte(ressources::TR_OrdreNonTrouve), {aOrdreID}),
            aIdentifiantMachine);
        return true;
    }
    if (TTraceSimple *t = TraceReseau(9))
        t->FormatterEtTracer(
            QStringLiteral("TCommunicationIp(%x, %s/#%d).TraiterOrdreReseau (Ordre : %s(%x)) !"),
            {Identite(this), NomProtocole(), aInfosEchange.IdentConnexion, ordre->Nom, aOrdreID},
            9);
    // Both bounds are inclusive: with 4 and 8, sizes 4 and 8 pass while 3 and 9 are reported. A
    // handler can therefore count on at least TailleMin bytes.
    if (aTaille < ordre->TailleMin || aTaille > ordre->TailleMax) {
        SignalerAnomalieEchange(
            aAdresse,
            FormaterTexte(platform::Texte(ressources::TR_TailleHorsBornes),
                          {aTaille, ordre->TailleMin, ordre->TailleMax, ordre->Nom, aOrdreID}),
            aIdentifiantMachine);
        return true;
    }
    // False from here means that the connection is gone. A frame that cannot be handled
    // (no handler, or a handler that failed) is only skipped: stopping would leave the frames
    // read behind it waiting for the peer's next reception, one frame late from then on.
    if (!ordre->TraitementOrdre)
        return true;
    // A copy: the handler may change the table it comes from.
    const TypeTraitementOrdre traitement = ordre->TraitementOrdre;
    // Exception is the type treated as a failed handler. Anything else thrown passes through
    // TraiterDonneesRecues and ends its loop, skipping the steps that follow it.
    try {
        return traitement(aAdresse, aInfosEchange, aOrdreID, aParametre, aTaille);
    } catch (const Exception &) {
        return true;
    }
}

void TCommunicationIp::SignalerAnomalieEchange(const TypeSockAddrIn &aAdresse,
                                               const QString &aRaison,
                                               const QString &aIdentifiantMachine)
{
    // Counted before looking at the black list, so ApresAnomaliesEchange is called even when none
    // has been set.
    ++FNombreAnomalies;
    if (FBlackListage)
        FBlackListage->EnregistrerResultatEvenement(
            QString::fromUtf8(evenements_blacklistage::EchangeDonnees), aAdresse.AdresseTexte(),
            aIdentifiantMachine, true, aRaison);
}

bool TCommunicationIp::AutoriserCreationInfosDistant(const TypeSockAddrIn &aAdresse)
{
    // With no event assigned, any remote peer is accepted.
    return !SurDemandeCreationInfosDistant || SurDemandeCreationInfosDistant(aAdresse);
}

// ---- Base handlers ----

void TCommunicationIp::AvantTraiterOrdreReseau(const TypeSockAddrIn &, const TypeInfosEchange &,
                                               quint32)
{
}

// Accepts the record without reading it; a transport that uses host records overrides this and
// converts the parameter.
bool TCommunicationIp::TraiterEnvoyerHost(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                          const quint8 *, quint32)
{
    return true;
}

bool TCommunicationIp::TraiterDeconnexion(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                                          const quint8 *, quint32)
{
    // False tells the loop that the connection is gone: frames buffered behind the disconnection
    // are not dispatched.
    return false;
}

bool TCommunicationIp::TraiterDemanderHost(const TypeSockAddrIn &, const TypeInfosEchange &,
                                           quint32, const quint8 *, quint32)
{
    // The base sends no reply. Answering with a host record is left to an override, which knows
    // whether it is a client or a server.
    return true;
}

void TCommunicationIp::EnregistrerOrdresReseauSerialises()
{
    EnregistrerOrdre(CM_ENVOYER_OrdreReseau,
                     Traitement<&TCommunicationIp::TraiterEnvoyerOrdreReseau>());
    EnregistrerOrdre(CM_REPONDRE_OrdreReseau,
                     Traitement<&TCommunicationIp::TraiterRepondreOrdreReseau>());
}

bool TCommunicationIp::TraiterEnvoyerOrdreReseau(const TypeSockAddrIn &aAdresse,
                                                 const TypeInfosEchange &aInfosEchange, quint32,
                                                 const quint8 *aParametre, quint32 aTaille)
{
    const auto entete = TypeEnteteEnvoyerOrdreReseau::Lire(aParametre, aTaille);
    RecevoirOrdreReseau(aAdresse, aInfosEchange, entete, entete.NomOrdre.Texte(), aParametre);
    return true;
}

void TCommunicationIp::RecevoirOrdreReseau(const TypeSockAddrIn &aAdresse,
                                           const TypeInfosEchange &aInfosEchange,
                                           const TypeEnteteEnvoyerOrdreReseau &aEntete,
                                           const QString &aNomOrdre, const quint8 *aParametre)
{
    if (SurReceptionOrdreReseau)
        SurReceptionOrdreReseau(this, aAdresse, aInfosEchange, aNomOrdre,
                                aEntete.AutorisationsSpeciales, aEntete.IdentifiantInterlocuteur,
                                aParametre + TypeEnteteEnvoyerOrdreReseau::TailleOctets,
                                aEntete.Taille);
}

bool TCommunicationIp::TraiterRepondreOrdreReseau(const TypeSockAddrIn &,
                                                  const TypeInfosEchange &aInfosEchange, quint32,
                                                  const quint8 *aParametre, quint32 aTaille)
{
    const auto entete = TypeEnteteRepondreOrdreReseau::Lire(aParametre, aTaille);
    // The same slicing as for a request, but the event gets neither the sender's address nor the
    // transport: aInfosEchange is what identifies the exchange.
    if (SurReceptionReponseOrdreReseau)
        SurReceptionReponseOrdreReseau(aInfosEchange, entete.NomOrdre.Texte(),
                                       aParametre + TypeEnteteRepondreOrdreReseau::TailleOctets,
                                       entete.Taille);
    return true;
}
