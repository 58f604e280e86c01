#include "OptionsClient.h"

#include "Const_ZebClient.h"

namespace
{
// Both bounds are inclusive. aValeur is written only on success, so a refused text leaves the
// previous value in place.
bool LireEntier(const QString &aOption, const QString &aTexte, int aMin, int aMax, int &aValeur,
                QString &aErreur)
{
    bool ok = false;
    const int v = aTexte.toInt(&ok);
    // toInt returns 0 on empty, non-numeric or overflowing text, and 0 is a valid value for some
    // options, so ok has to be tested as well as the range.
    if (!ok || v < aMin || v > aMax) {
        // The two-argument arg replaces both markers in one pass, so a "%2" typed by the user is
        // not taken for a marker.
        aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg(aOption, aTexte);
        return false;
    }
    aValeur = v;
    return true;
}

// "host", "host:port" or "[v6]:port".
bool LireAdresse(const QString &aTexte, QString &aHote, quint16 &aPort, QString &aErreur)
{
    QString hote = aTexte;
    QString port;
    if (hote.startsWith(QLatin1Char('['))) {
        const qsizetype fin = hote.indexOf(QLatin1Char(']'));
        if (fin < 0) {
            aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg("--adresse", aTexte);
            return false;
        }
        // For "[::1]:4000", fin is 4: port becomes ":4000" and hote "::1"; the colon is removed
        // below.
        port = hote.mid(fin + 1);
        hote = hote.mid(1, fin - 1);
        if (!port.isEmpty() && !port.startsWith(QLatin1Char(':'))) {
            aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg("--adresse", aTexte);
            return false;
        }
        port = port.mid(1);
    } else if (hote.count(QLatin1Char(':')) == 1) {
        // Only a single colon separates a port. A bare IPv6 address such as "::1" has several and
        // stays whole, without a port.
        port = hote.section(QLatin1Char(':'), 1);
        hote = hote.section(QLatin1Char(':'), 0, 0);
    }
    // Catches ":4000" and "[]". An empty address would otherwise mean a search by UDP presence in
    // Demarrer.
    if (hote.isEmpty()) {
        aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg("--adresse", aTexte);
        return false;
    }
    aHote = hote;
    // 0 stands for no port given, which is why a typed port must be at least 1.
    aPort = 0;
    if (!port.isEmpty()) {
        int p = 0;
        if (!LireEntier(QStringLiteral("--adresse"), port, 1, 65535, p, aErreur))
            return false;
        aPort = quint16(p);
    }
    return true;
}
} // namespace

std::optional<TOptionsClient> LireOptionsClient(const QStringList &aArguments,
                                                const QString &aMotDePasseEnvironnement,
                                                QString &aErreur)
{
    TOptionsClient o;
    bool motDePasseDonne = false;
    for (qsizetype i = 0; i < aArguments.size(); ++i) {
        QString nom = aArguments[i];
        QString valeur;
        bool valeurJointe = false;
        if (const qsizetype egal = nom.indexOf(QLatin1Char('='));
            nom.startsWith("--") && egal > 0) {
            valeur = nom.mid(egal + 1);
            nom = nom.left(egal);
            valeurJointe = true;
        }
        // Options without a value.
        if (!valeurJointe) {
            bool *drapeau = nullptr;
            if (nom == "--attendre")
                drapeau = &o.Attendre;
            else if (nom == "--mode-exclusif")
                drapeau = &o.ModeExclusif;
            else if (nom == "--clair")
                drapeau = &o.CanalClair;
            if (drapeau) {
                *drapeau = true;
                continue;
            }
        }
        static const QStringList connues = {
            "--adresse", "--port-udp",      "--diffusion",     "--login",     "--mot-de-passe",
            "--echo",    "--nombre",        "--charge",        "--delai-max", "--duree",
            "--motif",   "--cpu-processus", "--depart-fichier"};
        if (!connues.contains(nom)) {
            aErreur = TexteZebClient(TexteClient::OptionInconnue).arg(aArguments[i]);
            return std::nullopt;
        }
        if (!valeurJointe) {
            if (i + 1 >= aArguments.size()) {
                aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg(nom, QString());
                return std::nullopt;
            }
            valeur = aArguments[++i];
        }
        bool ok = true;
        if (nom == "--adresse")
            ok = LireAdresse(valeur, o.Adresse, o.PortTcp, aErreur);
        else if (nom == "--port-udp") {
            int p = 0;
            ok = LireEntier(nom, valeur, 1, 65535, p, aErreur);
            o.PortUdp = QString::number(p);
        } else if (nom == "--diffusion")
            o.Diffusion = valeur;
        else if (nom == "--login")
            o.Login = valeur;
        else if (nom == "--mot-de-passe") {
            o.MotDePasse = valeur;
            motDePasseDonne = true;
        } else if (nom == "--echo")
            ok = LireEntier(nom, valeur, 0, 64 * 1024 * 1024, o.TailleEcho, aErreur);
        else if (nom == "--nombre")
            ok = LireEntier(nom, valeur, 0, 100000000, o.Nombre, aErreur);
        else if (nom == "--charge")
            ok = LireEntier(nom, valeur, 1, 100000, o.Charge, aErreur);
        else if (nom == "--delai-max")
            ok = LireEntier(nom, valeur, 1, 86400, o.DelaiMaxSecondes, aErreur);
        else if (nom == "--duree")
            ok = LireEntier(nom, valeur, 0, 86400, o.DureeSecondes, aErreur);
        else if (nom == "--cpu-processus")
            ok = LireEntier(nom, valeur, 1, 0x3FFFFFFF, o.ProcessusMesure, aErreur);
        else if (nom == "--depart-fichier") {
            ok = !valeur.isEmpty();
            if (!ok)
                aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg(nom, valeur);
            o.FichierDepart = valeur;
        } else if (nom == "--motif") {
            ok = !valeur.isEmpty();
            if (!ok)
                aErreur = TexteZebClient(TexteClient::ValeurInvalide).arg(nom, valeur);
            o.Motif = valeur;
        }
        if (!ok)
            return std::nullopt;
    }
    if (o.Login.isEmpty()) {
        aErreur = TexteZebClient(TexteClient::MotDePasseAbsent);
        return std::nullopt;
    }
    if (!motDePasseDonne)
        o.MotDePasse = aMotDePasseEnvironnement;
    return o;
}
