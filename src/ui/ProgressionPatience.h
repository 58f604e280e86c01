#pragma once
// The progress display of a synchronous wait or of a connection, shown as the skinned
// patience window.
#include "session/I_Progression.h"

#include <QString>
#include <memory>

class TFenetrePatience;

class TProgressionPatience : public IProgression
{
public:
    explicit TProgressionPatience(const QString &aTexte = QString());
    ~TProgressionPatience() override;

    void Demarrer() override;
    void Arreter() override;

    TFenetrePatience &Fenetre() const { return *FFenetre; }

private:
    std::unique_ptr<TFenetrePatience> FFenetre;
};
