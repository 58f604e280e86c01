#pragma once
// The two small XML documents the update service exchanges inside its SOAP strings: the
// request "DemandeUrlMaj" and the answer "MiseAJour".
#include "update/Type_MiseAJour.h"

#include <QString>

namespace majauto
{

// The distribution-country code of a country number: 0 "fr", 1 "it", 2 "be", 3 "ch",
// 4 "ne", 5 "al", 6 "an", 7 "ar", anything else an empty text.
QString CodeLangue(int aNumeroPays);

// The request for aVersion's installer, as XML text without declaration. Raises
// EExceptionCreationXmlDemande when the version has fewer than four numbers.
QString DocumentDemande(const QString &aProduit, int aNumeroPays, const TypeVersion &aVersion,
                        const QString &aCodeAcces);

// The offer of an answer: filled when the root element is "MiseAJour", empty for any other
// root or an empty text. Raises EExceptionReceptionXml when the text is not well-formed.
TypeOffreMiseAJour LireDocumentReponse(const QString &aReponse);

} // namespace majauto
