#pragma once
// Exceptions raised by the formatters and the object readers.
#include "platform/Exception.h"
#include "serialization/Const_Serialisation.h"

// Short read of a stream, or a value read that its type cannot hold.
class EReadError : public Exception
{
public:
    EReadError() : Exception(platform::Texte(ressources::ErreurLectureFlux)) {}
};

// Short write of a stream, or a value that its type cannot hold.
class EWriteError : public Exception
{
public:
    EWriteError() : Exception(platform::Texte(ressources::ErreurEcritureFlux)) {}
};

// A text that does not convert to the value asked for.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A class name read from a stream that no meta-information is registered for.
class EMetaInfoManquante : public Exception
{
public:
    explicit EMetaInfoManquante(const QString &nom)
        : Exception(TexteFormate(ressources::MetaInfoManquante, {nom}))
    {
    }
};
