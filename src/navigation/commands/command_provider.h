#pragma once

#include <QObject>

#include <vector>

#include "navigation/commands/command.h"

class QWidget;

namespace vadavuv::ui::components {

// Carries the shell's command list to the widgets below it. Every new list notifies, whatever
// its content (the shell builds a fresh list on each rebuild).
class CommandProvider : public QObject {
  Q_OBJECT

 public:
  // Attached to `holder`; the widgets under it find it through of().
  explicit CommandProvider(QWidget* holder);

  const std::vector<Command>& commands() const { return commands_; }
  void setCommands(std::vector<Command> commands);

  // The provider of the nearest holder at or above the widget, or none.
  static CommandProvider* of(const QWidget* widget);

 Q_SIGNALS:
  void commandsChanged();

 private:
  std::vector<Command> commands_;
};

}  // namespace vadavuv::ui::components
