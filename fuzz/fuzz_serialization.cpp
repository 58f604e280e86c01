// libFuzzer target: arbitrary bytes read as an order object, in the request form and in the
// reply form, with raise-on-error on and off. An object read back must write again, and
// what it writes must read back to the same bytes. A request read back is also executed
// and answered as a receiving session does (nothing is published, so orders that need a
// service fail cleanly), and a fetched users base is decoded.
#include "orders/I_GestionBaseUtilisateurs.h"
#include "orders/Interlocuteur.h"
#include "orders/OrdresBaseUtilisateurs.h"
#include "orders/TraitementOrdres.h"
#include "serialization/BinaryFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

class TBaseFuzz : public IGestionBaseUtilisateurs
{
public:
    TContenuBaseUtilisateurs ContenuATransferer(quint8) override { return {}; }
    void ChargerBaseTransferee(const TContenuBaseUtilisateurs &aContenu) override
    {
        Articles += aContenu.Utilisateurs.size() + aContenu.GroupesUtilisateurs.size();
    }
    void ModifierUtilisateur(TypeGenreModif, quint32, const TypeUtilisateur &) override {}
    void ModifierGroupeUtilisateurs(TypeGenreModif, quint32,
                                    const TypeGroupeUtilisateurs &) override
    {
    }
    void ModifierProfilServeur(TypeGenreModif, quint32, const TypeProfilServeur &) override {}
    void ModifierAffectationUtilisateur(TypeGenreModif, quint32,
                                        const TypeAffectationUtilisateur &) override
    {
    }
    quint32 NumeroParIdent(TypeTableBaseUtilisateurs, quint32 aIdent) const override
    {
        return aIdent;
    }
    quint32 IdentParNumero(TypeTableBaseUtilisateurs, quint32 aNumero) const override
    {
        return aNumero;
    }
    qsizetype Articles = 0;
};

QByteArray Ecrire(const TObjetSerialisable *aObjet, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f;
    f.EcrireObjet(aObjet, aMode);
    return f.Octets();
}

void Verifier(bool aCondition)
{
    if (!aCondition)
        std::abort();
}

void LireDansLeMode(const QByteArray &aOctets, const TFormeSerialisation &aMode)
{
    TObjetSerialisablePtr objet;
    try {
        TBinaryFormatter f(aOctets);
        objet = f.LireObjet(aMode);
    } catch (const Exception &) {
        return;
    }
    if (!objet)
        return;
    // Once read, an object writes again, and its writing is stable.
    const QByteArray premiere = Ecrire(objet.get(), aMode);
    TBinaryFormatter relecture(premiere);
    const TObjetSerialisablePtr relu = relecture.LireObjet(aMode);
    Verifier(relu && &relu->Classe() == &objet->Classe());
    Verifier(relecture.OctetsRestants() == 0);
    Verifier(Ecrire(relu.get(), aMode) == premiere);

    if (const auto fetch = std::dynamic_pointer_cast<TCommandeRecupererBaseUtilisateurs>(objet)) {
        TBaseFuzz base;
        try {
            fetch->AppliquerBaseRecue(base);
        } catch (const Exception &) {
        }
    }
}

void LireSansException(const QByteArray &aOctets, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f(aOctets);
    f.SetLeverExceptions(false);
    TObjetSerialisablePtr objet;
    try {
        f.LireObjet(objet, aMode);
    } catch (const Exception &) {
        // Only the meta-information error and type errors come through without the flag.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *aDonnees, std::size_t aTaille)
{
    const QByteArray octets(reinterpret_cast<const char *>(aDonnees),
                            static_cast<qsizetype>(aTaille));
    LireDansLeMode(octets, TFSModeRequete::Mode());
    LireDansLeMode(octets, TFSModeReponse::Mode());
    LireSansException(octets, TFSModeRequete::Mode());
    LireSansException(octets, TFSModeReponse::Mode());

    static const IInterlocuteurPtr interlocuteur = std::make_shared<TInterlocuteur>(8);
    try {
        const TResultatExecutionOrdre execution = ExecuterOrdreRecu(octets, interlocuteur, 1, true);
        Verifier(!execution.RepondreOrdre || !execution.Reponse.Octets.isEmpty());
    } catch (const std::exception &) {
        // Failures of the general class are answered, never raised: anything else is a fault.
        std::abort();
    }
    return 0;
}
