#pragma once

#include <QString>

namespace vadavuv::http {

// The proxy's user texts in the language the user reads: the client knows no languages, so the
// application hands in its texts at start-up. `texts` answers the text of an error code with
// the service's name put in, or an empty text where it has none; null leaves the English ones.
using ProxyErrorTexts = QString (*)(const QString& errorCode, const QString& serviceName);
void setProxyErrorTexts(ProxyErrorTexts texts);

}  // namespace vadavuv::http
