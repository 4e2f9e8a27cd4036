#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include "support/fake_http_server.h"

namespace vadavuv::integrations::testing {

// Delivers events until `done` holds (the worker threads and the loopback server answer through
// the event loop); false when it still does not hold after a generous bound.
inline bool runEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer bound;
  bound.start();
  while (!done()) {
    if (bound.elapsed() > 60'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  return true;
}

// Empty answers for a provider run's activity, heart-rate, stress and vital-sign steps, for run
// tests about its other domains.
inline void routeEmptyPolarWellness(test::FakeHttpServer& server) {
  server.route(QStringLiteral("/api/polar/proxy/v3/users/activities"), test::FakeHttpResponse{200, "[]"});
  server.route(QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate"),
               test::FakeHttpResponse{200, R"({"heart_rates": []})"});
  server.route(QStringLiteral("/api/polar/proxy/v3/users/cardio-load/date"), test::FakeHttpResponse{200, "[]"});
  // The recent month's nights: none, rather than a refused answer.
  server.route(QStringLiteral("/api/polar/proxy/v3/users/sleep"), test::FakeHttpResponse{200, R"({"nights": []})"});
  server.route(QStringLiteral("/api/polar/proxy/v3/users/nightly-recharge"), test::FakeHttpResponse{204, ""});
  for (const char* source : {"bodytemperature", "skintemperature", "spo2"}) {
    server.route(QStringLiteral("/api/polar/proxy/v3/users/biosensing/") + QLatin1String(source),
                 test::FakeHttpResponse{200, "[]"});
  }
}
inline void routeEmptyOuraWellness(test::FakeHttpServer& server) {
  for (const char* collection : {"heartrate", "daily_activity", "daily_cardiovascular_age", "daily_spo2", "vO2_max",
                                 "daily_resilience", "daily_stress", "enhanced_tag"}) {
    server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/") + QLatin1String(collection),
                 test::FakeHttpResponse{200, R"({"data": []})"});
  }
}

}  // namespace vadavuv::integrations::testing
