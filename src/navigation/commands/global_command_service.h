#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "navigation/commands/command.h"

class QWidget;

namespace vadavuv::ui::components {

// Where a subsystem's commands go in the global list (the list's fixed order).
enum class GlobalCommandSlot {
  dashboard,           // create, edit, add widget, rename, delete, import, export
  integrationRefresh,  // the quick and range refreshes per integration
  openDashboard,       // one "Open dashboard" per dashboard
  customMetrics,
  tags,
  phoneOnly,  // last, on phone-sized windows only
};

// Builds the palette's global commands anew on each call. The import and settings commands
// are its own; other subsystems add theirs through contributors at their slot.
class GlobalCommandService {
 public:
  using Contributor = std::function<std::vector<Command>(QWidget* context, bool isPhoneSized)>;

  struct Actions {
    std::function<void()> importTrainingFile;
    // Tells the settings' listeners to rebuild; none when no settings notifier exists.
    std::function<void()> refreshSettings;
  };

  explicit GlobalCommandService(Actions actions);

  void addContributor(GlobalCommandSlot slot, Contributor contributor);
  std::vector<Command> getGlobalCommands(QWidget* context) const;

 private:
  std::vector<Command> contributed(GlobalCommandSlot slot, QWidget* context, bool isPhoneSized) const;

  Actions actions_;
  std::multimap<GlobalCommandSlot, Contributor> contributors_;
};

}  // namespace vadavuv::ui::components
