/*
 * Turns orders into bytes and back, and runs a received order through to its reply.
 * ExecuterOrdreRecu is the full path: it reads the request form, attaches the interlocutor and the
 * connection ident, executes locally, then hands the same order object to SerialiserReponse.
 * Errors of the general class become bytes as well, through SerialiserException, so a waiting peer
 * gets an answer instead of silence. Both sides have to use the same mode for given bytes: request
 * form on the way in, reply form on the way out.
 */
#include "orders/TraitementOrdres.h"

#include "orders/Comportements.h"
#include "orders/I_ArretServeurNecessaire.h"
#include "orders/OrdreDeclencherException.h"
#include "serialization/BinaryFormatter.h"
#include "serialization/Const_Serialisation.h"

QByteArray SerialiserOrdre(const TOrdreReseau &aOrdre, const TFormeSerialisation &aMode)
{
    TBinaryFormatter f;
    f.SetEncodage(QStringConverter::Utf8);
    f.SetLeverExceptions(true);
    // The context has to be in place before EcrireObjet, since it is the formatter that carries it
    // while the order is written.
    f.SetContexte(aOrdre.Contexte());
    f.EcrireObjet(&aOrdre, aMode);
    return f.Octets();
}

TOrdreReseauPtr DeserialiserOrdre(const QByteArray &aOctets, const TFormeSerialisation &aMode,
                                  const IInterfacePtr &aContexte)
{
    TBinaryFormatter f(aOctets);
    f.SetEncodage(QStringConverter::Utf8);
    f.SetLeverExceptions(true);
    f.SetContexte(aContexte);
    const TObjetSerialisablePtr objet = f.LireObjet(aMode);
    // Bytes can hold a readable object that is not an order. The cast then gives null and the
    // error names the class found, or NIL when no object was read at all.
    auto ordre = std::dynamic_pointer_cast<TOrdreReseau>(objet);
    if (!ordre)
        throw Exception(TexteFormate(ressources::ObjetPasOrdreReseau,
                                     {objet ? objet->NomClasse() : QStringLiteral("NIL")}));
    return ordre;
}

QString LireNomClasse(const QByteArray &aOctets)
{
    TBinaryFormatter f(aOctets);
    // With raising off, a failed read shows as a negative result, which becomes an empty name.
    f.SetLeverExceptions(false);
    QString nom;
    return f.LireString(nom) < 0 ? QString() : nom;
}

bool OrdreAttendReponse(const QByteArray &aOctets)
{
    // The whole order is read, without a context, just to ask it one question.
    try {
        return DeserialiserOrdre(aOctets, TFSModeRequete::Mode())->ReponseAttendue();
    } catch (const Exception &) {
        // Answering true on doubt means a peer that may be waiting is not left without a reply.
        return true;
    }
}

TReponseOrdre SerialiserException(const Exception &aException, const IInterfacePtr &aContexte)
{
    TOrdreDeclencherException ordre(aException);
    TBinaryFormatter f;
    f.SetContexte(aContexte);
    f.EcrireObjet(&ordre, TFSModeReponse::Mode());
    return {ordre.NomClasse(), f.Octets()};
}

TReponseOrdre SerialiserReponse(const TOrdreReseau &aOrdre)
{
    try {
        return {aOrdre.NomClasse(), SerialiserOrdre(aOrdre, TFSModeReponse::Mode())};
    } catch (const Exception &exception) {
        // The failed reply's bytes are dropped and a fresh formatter writes the exception, so the
        // peer never gets half a reply.
        return SerialiserException(exception, aOrdre.Contexte());
    }
}

TResultatExecutionOrdre ExecuterOrdreRecu(const QByteArray &aOctets,
                                          const IInterlocuteurPtr &aInterlocuteur,
                                          qint32 aIdentConnexion, bool aRepondreSiEchecLecture,
                                          const std::function<void(TOrdreReseau &)> &aAvant,
                                          const std::function<void(TOrdreReseau &)> &aApres)
{
    TResultatExecutionOrdre resultat;
    const IInterfacePtr contexte = aInterlocuteur ? aInterlocuteur->Contexte() : nullptr;
    // Until the order is read, only the caller can say whether a failure deserves an answer;
    // afterwards the order decides. With false here and unreadable bytes, the result stays at
    // RepondreOrdre false with an empty reply.
    bool repondreSurEchec = aRepondreSiEchecLecture;
    try {
        TOrdreReseauPtr ordre = DeserialiserOrdre(aOctets, TFSModeRequete::Mode(), contexte);
        ordre->SetInterlocuteur(aInterlocuteur);
        ordre->SetIdentConnexion(aIdentConnexion);
        repondreSurEchec = ordre->ReponseAttendue();
        if (aAvant)
            aAvant(*ordre);
        try {
            TComportementLocal().Executer(ordre);
        } catch (...) {
            // This handler covers execution alone, so aApres runs once per execution: here on
            // failure, below on success. An exception raised by aAvant skips it.
            if (aApres)
                aApres(*ordre);
            // Rethrown as is: the general class reaches the outer handler, other types leave the
            // function.
            throw;
        }
        if (aApres)
            aApres(*ordre);
        if (ordre->ReponseAttendue()) {
            resultat.RepondreOrdre = true;
            resultat.Reponse = SerialiserReponse(*ordre);
        }
    } catch (const Exception &exception) {
        if (repondreSurEchec) {
            resultat.RepondreOrdre = true;
            resultat.Reponse = SerialiserException(exception, contexte);
        }
        // Recorded whether or not a reply is due. The caller gets it as a value, so it can send
        // the reply before raising it again.
        if (dynamic_cast<const IArretServeurNecessaire *>(&exception))
            resultat.ExceptionArretServeur = std::current_exception();
    }
    return resultat;
}
