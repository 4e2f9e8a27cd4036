/*
 * Hangs a command list on a widget as a named child object, which of() finds by climbing the
 * parent chain from the asking widget.
 */
#include "navigation/commands/command_provider.h"

#include <QWidget>

namespace vadavuv::ui::components {

CommandProvider::CommandProvider(QWidget* holder) : QObject(holder) { setObjectName(QStringLiteral("commandProvider")); }

void CommandProvider::setCommands(std::vector<Command> commands) {
  commands_ = std::move(commands);
  Q_EMIT commandsChanged();
}

// Looking at direct children keeps a provider deeper in a sibling's subtree from being picked up.
CommandProvider* CommandProvider::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* provider = w->findChild<CommandProvider*>(QStringLiteral("commandProvider"), Qt::FindDirectChildrenOnly)) {
      return provider;
    }
  }
  return nullptr;
}

}  // namespace vadavuv::ui::components

#include "moc_command_provider.cpp"
