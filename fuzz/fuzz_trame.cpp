// libFuzzer target: the frame decoder and the dispatch of a transport. The first input byte
// chooses the reception state (bit 0: encrypted under the key "CLE-FUZZ") and how the rest
// is cut into socket reads (bits 1..7); the rest is what the peer sent.
#include "transport/CommunicationIp.h"
#include "transport/Const_Transport.h"
#include "transport/Type_MessageStr.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Stands in for the anomaly log: it reads the address and the reason through their sizes and
// stores no event.
class TBlackListageFuzz : public ISignalementAnomalie
{
public:
    void EnregistrerResultatEvenement(const QString &, const QString &aIp, const QString &, bool,
                                      const QString &aRaison) override
    {
        Taille += aIp.size() + aRaison.size();
    }
    qint64 Taille = 0;
};

// A transport without a socket: frames come in through TraiterDonneesRecues, and what it sends
// back ends in EnvoyerDonnees, which adds up sizes. Some handlers answer false for part of the
// inputs, so both outcomes of a dispatch are reached.
class TCommunicationFuzz : public TCommunicationIp
{
public:
    TCommunicationFuzz()
    {
        DefinirProtocole(TCP);
        EnregistrerOrdresReseauSerialises();
        // Handlers that read their parameter the way the session layer does.
        EnregistrerOrdre(CM_ENVOYER_MESSAGE, [](const TypeSockAddrIn &, const TypeInfosEchange &,
                                                quint32, const quint8 *p, quint32 n) {
            TLecteurOctets l(p, n);
            return TypeMessageStr::Lire(l).Msg.FLongueur != 0xFF;
        });
        EnregistrerOrdre(CM_SIGNALER_PRESENCE, nullptr);
        // The identifier decides the answer: 3 or 6 gives false, 4 or 5 gives true.
        EnregistrerOrdre(CM_ENVOYER_IDENT_CONNEXION,
                         [](const TypeSockAddrIn &, const TypeInfosEchange &i, quint32,
                            const quint8 *, quint32) { return i.IdentConnexion % 3 != 0; });
        // Reads the data up to aTaille, so a size larger than the real data becomes a read out of
        // bounds that a memory checker can report.
        SurReceptionOrdreReseau = [this](TCommunicationIp *, const TypeSockAddrIn &,
                                         const TypeInfosEchange &, const QString &aNom, qint32,
                                         qint32, const quint8 *aDonnees, quint32 aTaille) {
            Somme += aNom.size();
            for (quint32 i = 0; i < aTaille; ++i)
                Somme += aDonnees[i];
        };
        // The last byte is enough to test the announced size. With aTaille at 0 the index would
        // wrap to 4294967295, hence the condition.
        SurReceptionReponseOrdreReseau = [this](const TypeInfosEchange &, const QString &aNom,
                                                const quint8 *aDonnees, quint32 aTaille) {
            Somme += aNom.size() + (aTaille ? aDonnees[aTaille - 1] : 0);
        };
        Activer();
    }
    quint64 Somme = 0;

protected:
    bool TraiterEnvoyerHost(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                            const quint8 *aParametre, quint32 aTaille) override
    {
        TypeEnvoiHostServeur serveur;
        TypeEnvoiHostClient client;
        // The same bytes go through both conversions, so each one also meets data laid out for the
        // other.
        ConvertirHostServeur(aParametre, aTaille, serveur);
        ConvertirHostClient(aParametre, aTaille, client);
        Somme += serveur.PortTCP + client.Genre;
        return true;
    }
    bool TraiterDeconnexion(const TypeSockAddrIn &, const TypeInfosEchange &, quint32,
                            const quint8 *aParametre, quint32 aTaille) override
    {
        TLecteurOctets l(aParametre, aTaille);
        return TypeParametreDeconnexion::Lire(l).Cause != MDA_Aucun;
    }
    void EnvoyerDonnees(const TypeInfosEchange &, const QByteArray &aTrame) override
    {
        Somme += quint64(aTrame.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aDonnees, size_t aTaille)
{
    // Static, so the lambda below can use it without a capture. The list and the transport live
    // through all the inputs of the process, and their state carries over from one input to the
    // next.
    static auto blackListage = std::make_shared<TBlackListageFuzz>();
    static TCommunicationFuzz *transport = [] {
        auto *t = new TCommunicationFuzz;
        t->DefinirBlackListage(blackListage);
        return t;
    }();
    static const TypeFormatFluxDonnees chiffre = [] {
        TypeFormatFluxDonnees f;
        f.Mode = MODE_FLUX_CHIFFRE;
        f.DefinirCle(QStringLiteral("CLE-FUZZ"));
        return f;
    }();
    // An empty input has no choice byte, and aTaille - 1 would wrap.
    if (aTaille == 0)
        return 0;
    const quint8 choix = aDonnees[0];
    const TypeFormatFluxDonnees format = (choix & 1) ? chiffre : TypeFormatFluxDonnees();
    // Between 1 and 128 slices. A first byte of 7 gives the encrypted format and 1 + 3 = 4 slices.
    const size_t morceaux = 1 + (choix >> 1);
    const uint8_t *flux = aDonnees + 1;
    const size_t taille = aTaille - 1;

    auto buffer = std::make_shared<TBufferDynamique>(512);
    const TypeSockAddrIn adresse = TypeSockAddrIn::Depuis(0x0A000001, 49600);
    // The added 1 keeps the step above zero when there are fewer bytes than slices; otherwise the
    // loop would never advance. Ten bytes in 4 slices give a step of 3, so reads of 3, 3, 3 and 1.
    const size_t pas = taille / morceaux + 1;
    for (size_t debut = 0; debut < taille; debut += pas) {
        const size_t n = std::min(pas, taille - debut);
        // The buffer is kept from one slice to the next, so a frame cut between two reads can be
        // completed by the later one.
        buffer->Put(flux + debut, qint64(n));
        transport->TraiterDonneesRecues(buffer, adresse, format, QStringLiteral("FUZZ"));
        if (!buffer->Check())
            __builtin_trap();
    }
    // Frames left behind by a handler that answered false are decoded at the next reception.
    for (int i = 0; i < 64 && !buffer->EstVide(); ++i) {
        // An unchanged size means that the call consumed nothing, and repeating it would bring no
        // progress.
        const qint64 avant = buffer->Size();
        transport->TraiterDonneesRecues(buffer, adresse, format, QStringLiteral("FUZZ"));
        if (buffer->Size() == avant)
            break;
    }
    return 0;
}
