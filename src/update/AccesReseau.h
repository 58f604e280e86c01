#pragma once
// The network access of the update: the system's proxy settings (http_proxy, https_proxy,
// no_proxy) are followed, except for the local machine, which is always reached directly.
#include <QNetworkAccessManager>
#include <memory>

namespace majauto
{

std::unique_ptr<QNetworkAccessManager> CreerAccesReseau();

} // namespace majauto
