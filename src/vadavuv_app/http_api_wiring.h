#pragma once

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The local HTTP API's start (HttpApiStartup): the server over the metric query engine, the
// integrations with data, the sport types and the planning stores.
void registerHttpApi(ServiceRegistry& registry);

}  // namespace vadavuv::app
