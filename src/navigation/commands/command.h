#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui::components {

// The page a command needs before its action runs.
enum class RequiredPage { any, home, integrations, settings };

QString toString(RequiredPage page);

// A tag chip under a search result: its label and its colour text.
struct CommandTag {
  QString label;
  QString color;
};

// One entry of the command palette.
struct Command {
  QString name;
  std::optional<QString> secondaryText;
  // Small texts shown under the name in place of the secondary text (search results).
  std::optional<QStringList> secondaryWidgets;
  // Shown below that (the tag chips of search results).
  std::optional<std::vector<CommandTag>> subWidgets;
  LucideIcon icon = LucideIcon::none;
  RequiredPage requiredPage = RequiredPage::any;
  // May start work of its own; nobody waits for it.
  std::function<void()> action;

  // "Command(name: …, secondaryText: …, …)".
  QString toString() const;
  // name | secondary text | required page: what makes two commands the same in the palette.
  QString deduplicationKey() const;
};

}  // namespace vadavuv::ui::components
