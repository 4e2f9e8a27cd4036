#pragma once

#include "local_http_api/api_limits.h"
#include "local_http_api/api_pipeline.h"

#include <memory>

namespace vadavuv::local_http_api {

// HTTP/1.1 on 127.0.0.1 through cpp-httplib, within ApiLimits: the header block and the body
// are counted as they arrive, every wait of a connection has its deadline, and the number of
// open connections is capped. Each request becomes an ApiRequest for the handler, run on one of
// the transport's worker threads, its body read only when the handler asks for it.
class BoundedHttpTransport {
 public:
  explicit BoundedHttpTransport(ApiLimits limits);
  ~BoundedHttpTransport();
  BoundedHttpTransport(const BoundedHttpTransport&) = delete;
  BoundedHttpTransport& operator=(const BoundedHttpTransport&) = delete;

  // Binds 127.0.0.1 on the port (0: any free one); the bound port, or 0 when it cannot be bound.
  int bind(int port);
  // Serves the bound port with `handler` until stop().
  void serve(ApiHandler handler);
  // Closes every connection and joins every thread; the destructor does it too.
  void stop();

  // Connections open now (tests).
  int openConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vadavuv::local_http_api
