#pragma once
// Mode classes handed to the object operations of a formatter and down to every nested
// object: the whole content, the request form of an order, or its reply form.
#include <QString>

class TFormeSerialisation
{
public:
    virtual ~TFormeSerialisation() = default;
    virtual QString Nom() const = 0;
};

class TFSComplet : public TFormeSerialisation
{
public:
    static const TFSComplet &Mode();
    QString Nom() const override { return QStringLiteral("TFSComplet"); }
};

class TFSModeRequete : public TFormeSerialisation
{
public:
    static const TFSModeRequete &Mode();
    QString Nom() const override { return QStringLiteral("TFSModeRequete"); }
};

class TFSModeReponse : public TFormeSerialisation
{
public:
    static const TFSModeReponse &Mode();
    QString Nom() const override { return QStringLiteral("TFSModeReponse"); }
};

inline const TFSComplet &TFSComplet::Mode()
{
    static const TFSComplet mode;
    return mode;
}
inline const TFSModeRequete &TFSModeRequete::Mode()
{
    static const TFSModeRequete mode;
    return mode;
}
inline const TFSModeReponse &TFSModeReponse::Mode()
{
    static const TFSModeReponse mode;
    return mode;
}

inline bool EstModeRequete(const TFormeSerialisation &mode)
{
    return dynamic_cast<const TFSModeRequete *>(&mode) != nullptr;
}
inline bool EstModeReponse(const TFormeSerialisation &mode)
{
    return dynamic_cast<const TFSModeReponse *>(&mode) != nullptr;
}
