#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vadavuv::local_http_api {

// What one client may cost the API. Every byte a client sends is counted against one of the two
// sizes, and every wait of a connection runs against one of the deadlines.
struct ApiLimits {
  // The request line and the headers together; more is answered 431.
  std::size_t maxHeaderBytes = 8 * 1024;
  // A request body; a longer declared or sent one is answered 413.
  std::size_t maxBodyBytes = 1024 * 1024;
  // Waiting for the first byte of a request (a new connection, or between requests).
  std::chrono::milliseconds idleTimeout{5'000};
  // From the first byte of a request to the end of its headers.
  std::chrono::milliseconds headerDeadline{5'000};
  // Reading one body.
  std::chrono::milliseconds bodyDeadline{10'000};
  // Sending one answer to a client that does not read it.
  std::chrono::milliseconds writeDeadline{10'000};
  // Open connections; a new one beyond it closes the stalest one that has not sent a whole
  // request yet (or is answered 503 when every open one is being served).
  int maxConnections = 64;
  // What the deadlines are measured with; none: the steady clock (tests move their own).
  std::function<std::chrono::steady_clock::time_point()> clock;
  // The user id behind a connection from (server port, client port), whose failed sign-ins are
  // counted apart; none: the kernel's TCP tables (tests name their own callers).
  std::function<std::optional<std::uint32_t>(int serverPort, int clientPort)> callerUid;
};

// Dates one schedule request may hold: a year of daily sessions, written in one go.
inline constexpr int kMaxScheduledDates = 366;

}  // namespace vadavuv::local_http_api
