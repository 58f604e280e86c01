#pragma once
// The errors of one update attempt. Each carries the text shown to the operator; how
// MAJAuto shows them depends on their class (see TMajLogicielSW::MAJAuto).
#include "platform/Exception.h"

// The request document could not be built.
class EExceptionCreationXmlDemande : public Exception
{
public:
    using Exception::Exception;
};

// The service answered with a SOAP fault; the text carries the service's message.
class EExceptionFauteSoap : public Exception
{
public:
    using Exception::Exception;
};

// The service could not be reached, or did not answer as a SOAP service.
class EExceptionMauvaiseConnection : public Exception
{
public:
    using Exception::Exception;
};

// The answer document is not well-formed XML.
class EExceptionReceptionXml : public Exception
{
public:
    using Exception::Exception;
};

// The running version is newer than the one the service offers.
class EExceptionControleVersionNonProduite : public Exception
{
public:
    using Exception::Exception;
};

// The installer could not be downloaded, verified or started.
class EExceptionEchecTelech : public Exception
{
public:
    using Exception::Exception;
};
