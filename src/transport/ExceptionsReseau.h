/*
 * Gives transport failures a common base, so one handler can catch them all while a narrower one
 * reads the port, or the code and address, behind the message.
 */
#pragma once
// Exceptions of the transports.
#include "platform/Exception.h"

#include <QString>

class EExceptionReseau : public Exception
{
public:
    using Exception::Exception;
};

class EConversionPortImpossible : public EExceptionReseau
{
public:
    explicit EConversionPortImpossible(const QString &aPort);
    // The reference lives only as long as the exception: copy it to keep it after the handler.
    const QString &Port() const { return FPort; }

private:
    QString FPort;
};

class EActivationImpossible : public EExceptionReseau
{
public:
    explicit EActivationImpossible(const QString &aPort);
    const QString &Port() const { return FPort; }

private:
    QString FPort;
};

class EErreurReseau : public EExceptionReseau
{
public:
    EErreurReseau(qint32 aCodeErreur, const QString &aAdresse);
    qint32 CodeErreur() const { return FCodeErreur; }
    const QString &Adresse() const { return FAdresse; }
    // The error code as the message shows it: "(%d)".
    static QString MessageDErreur(qint32 aCodeErreur);

private:
    qint32 FCodeErreur;
    QString FAdresse;
};
