/*
 * Provides the message box service for programs without a screen and holds the installed
 * implementation. Callers go through BoiteMessage(), which returns a text-only box until
 * InstallerBoiteMessage supplies another. The text goes to the function set by
 * DefinirSortieSansEcran, or to stderr when there is none. The state sits in function-local
 * statics, built on first use, so calls made during static initialisation work.
 */
#include "platform/I_BoiteMessage.h"

#include <cstdio>

namespace platform
{

namespace
{

SortieSansEcran &Sortie()
{
    static SortieSansEcran sortie;
    return sortie;
}

const char *NomType(TypeBoiteMessage type)
{
    switch (type) {
    case TypeBoiteMessage::Information:
        return "information";
    case TypeBoiteMessage::Avertissement:
        return "warning";
    case TypeBoiteMessage::Erreur:
        return "error";
    case TypeBoiteMessage::Question:
        return "question";
    }
    return "";
}

void Ecrire(TypeBoiteMessage type, const QString &titre, const QString &texte)
{
    // An installed output replaces stderr rather than adding to it. Without one, an error titled
    // "Disk" with text "full" prints "[error] Disk: full", and an empty title gives "[error]
    // full".
    if (Sortie()) {
        Sortie()(type, titre, texte);
        return;
    }
    std::fprintf(stderr, "[%s] %s%s%s\n", NomType(type), qUtf8Printable(titre),
                 titre.isEmpty() ? "" : ": ", qUtf8Printable(texte));
    std::fflush(stderr);
}

class TBoiteMessageSansEcran : public IBoiteMessage
{
public:
    BoutonMessage Afficher(TypeBoiteMessage type, const QString &titre, const QString &texte,
                           const QList<BoutonMessage> &, BoutonMessage boutonParDefaut) override
    {
        Ecrire(type, titre, texte);
        // Nobody can click, so the default button is the answer at once. Callers should therefore
        // pass a default that is acceptable unattended.
        return boutonParDefaut;
    }
    void AfficherFermetureAuto(TypeBoiteMessage type, const QString &titre, const QString &texte,
                               int) override
    {
        Ecrire(type, titre, texte);
    }
};

int &CompteBoitesOuvertes()
{
    static int compte = 0;
    return compte;
}

std::shared_ptr<IBoiteMessage> &BoiteInstallee()
{
    static std::shared_ptr<IBoiteMessage> boite = std::make_shared<TBoiteMessageSansEcran>();
    return boite;
}

} // namespace

IBoiteMessage &BoiteMessage()
{
    return *BoiteInstallee();
}

void InstallerBoiteMessage(std::shared_ptr<IBoiteMessage> boite)
{
    // Null brings the text-only box back, so BoiteMessage() always has an object to dereference. A
    // reference obtained earlier may dangle once the box is replaced.
    BoiteInstallee() = boite ? std::move(boite) : std::make_shared<TBoiteMessageSansEcran>();
}

int NombreBoitesOuvertes()
{
    return CompteBoitesOuvertes();
}

TBoiteOuverte::TBoiteOuverte()
{
    // The count follows object lifetime, so it drops even when a box is left by an exception. The
    // text-only box creates no such object and leaves it unchanged.
    ++CompteBoitesOuvertes();
}

TBoiteOuverte::~TBoiteOuverte()
{
    --CompteBoitesOuvertes();
}

void DefinirSortieSansEcran(SortieSansEcran sortie)
{
    Sortie() = std::move(sortie);
}

void AfficherErreur(const QString &titre, const QString &texte)
{
    BoiteMessage().Afficher(TypeBoiteMessage::Erreur, titre, texte, {BoutonMessage::Ok},
                            BoutonMessage::Ok);
}

void AfficherInformation(const QString &titre, const QString &texte)
{
    BoiteMessage().Afficher(TypeBoiteMessage::Information, titre, texte, {BoutonMessage::Ok},
                            BoutonMessage::Ok);
}

} // namespace platform
