#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vadavuv::dashboard {

// The name to rename to: the typed text trimmed, when it is not empty and differs from the
// current name (compared after trimming the new text only).
std::optional<QString> renamedDashboardName(const QString& current, const QString& typed);

// "Rename Dashboard": a "Dashboard Name" field holding the current name, "Cancel" and "Rename".
// Calls `onRename` once with the new name, only for "Rename" with a usable name.
class DashboardRenameDialog {
 public:
  static void show(QWidget* parent, const QString& current, std::function<void(QString)> onRename);
};

// "Delete Dashboard" confirmation; `onDelete` runs only for "Delete".
class DashboardDeleteDialog {
 public:
  static void show(QWidget* parent, std::function<void()> onDelete);
};

}  // namespace vadavuv::dashboard
