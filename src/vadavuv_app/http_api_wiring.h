#pragma once

namespace vadavuv::app {

struct AppServices;

// The local HTTP API's start (HttpApiStartup): the server over the metric query engine, the
// integrations with data, the sport types and the planning stores.
void registerHttpApi(AppServices& root);

}  // namespace vadavuv::app
