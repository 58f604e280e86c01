#pragma once
// Message boxes as the program's parts ask for them. The window program installs the
// widget implementation; without a display the default one writes the box to the
// headless output and answers the default button at once, so nothing ever blocks.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform
{

enum class TypeBoiteMessage { Information, Avertissement, Erreur, Question };
enum class BoutonMessage { Ok, Annuler, Oui, Non };

class IBoiteMessage
{
public:
    virtual ~IBoiteMessage() = default;
    // Modal box; returns the button chosen.
    virtual BoutonMessage Afficher(TypeBoiteMessage type, const QString &titre,
                                   const QString &texte, const QList<BoutonMessage> &boutons,
                                   BoutonMessage boutonParDefaut) = 0;
    // Box that closes by itself after delaiMs milliseconds.
    virtual void AfficherFermetureAuto(TypeBoiteMessage type, const QString &titre,
                                       const QString &texte, int delaiMs) = 0;
};

// The box implementation in use (the headless one until another is installed).
IBoiteMessage &BoiteMessage();
void InstallerBoiteMessage(std::shared_ptr<IBoiteMessage> boite);

// Where the headless implementation writes (standard error until the event journal
// replaces it). An empty function restores standard error.
using SortieSansEcran =
    std::function<void(TypeBoiteMessage, const QString &titre, const QString &texte)>;
void DefinirSortieSansEcran(SortieSansEcran sortie);

// How many of the program's message boxes are open now (a modal box runs a nested loop in
// which idle work goes on). An implementation holds a TBoiteOuverte while a box is shown.
int NombreBoitesOuvertes();
class TBoiteOuverte
{
public:
    TBoiteOuverte();
    ~TBoiteOuverte();
    TBoiteOuverte(const TBoiteOuverte &) = delete;
    TBoiteOuverte &operator=(const TBoiteOuverte &) = delete;
};

// Shortcuts for the common kinds.
void AfficherErreur(const QString &titre, const QString &texte);
void AfficherInformation(const QString &titre, const QString &texte);

} // namespace platform
