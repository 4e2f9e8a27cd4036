// The local HTTP API started as the application starts it when its settings turn it on.
#pragma once

#include <QtGlobal>

namespace vadavuv::test {

class JourneyDriver;

// The application's own start of the API on a free port with the credentials me / secret; the
// port it listens on, 0 when it did not start (a test failure says so).
quint16 startLocalHttpApi(JourneyDriver& app);

}  // namespace vadavuv::test
