#pragma once

#include "navigation/commands/command.h"
#include "utils/json.h"

class QWidget;

namespace vadavuv::ui::components {

class CommandSearchProvider;

// One palette line for a row of the generic search ("training", "sleep", "activity" or
// anything else); its action opens the row through the provider.
Command createCommandFromSearchResult(const Json& row, const QWidget* context, CommandSearchProvider* provider);

}  // namespace vadavuv::ui::components
