#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "navigation/commands/command.h"
#include "navigation/contracts/integration_commands.h"
#include "utils/json.h"

namespace vadavuv::ui::components {

// What the palette needs of the main navigation: is a command's page showing, and select it
// (the navigation maps the page to its desktop index or phone tab).
class CommandPageNavigator {
 public:
  virtual ~CommandPageNavigator() = default;
  virtual bool isShowing(RequiredPage page) const = 0;
  virtual void show(RequiredPage page) = 0;
};

// The generic search of the palette and the screens its results open.
class CommandSearchProvider {
 public:
  virtual ~CommandSearchProvider() = default;
  // Result rows, newest first; each with "resultType" and "integration". May throw.
  virtual std::vector<Json> search(const QString& text) = 0;
  // The search of `text` as work for a worker thread: what it needs of this thread (a store
  // looked up in the registry, say) is read now, on the calling one.
  virtual std::function<std::vector<Json>()> searchTask(const QString& text) {
    return [this, text] { return search(text); };
  }
  virtual void openTrainingSession(const QString& id) = 0;
  virtual void openSleep(const QString& id, const QString& integration, const QString& title) = 0;
  virtual void openActivity(const QDate& day, const QString& integration, const QString& title) = 0;
  // Distances in the results are shown in miles (the athlete's unit).
  virtual bool usesMiles() const { return false; }
};

// The assistant, asked from the palette's first line.
class AssistantLauncher {
 public:
  virtual ~AssistantLauncher() = default;
  // Empty text opens the chat without an initial message.
  virtual void ask(const QString& text) = 0;
};

// Runs a callback after a delay in milliseconds (a one-shot timer in the app, a queue in tests).
using DelayedRunner = std::function<void(int milliseconds, std::function<void()> callback)>;
DelayedRunner qtDelayedRunner();

}  // namespace vadavuv::ui::components
