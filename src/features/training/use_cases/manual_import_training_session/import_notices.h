#pragma once

#include <QString>

#include <functional>

namespace vadavuv::training {

// Where the import tells the user how it went (toasts in the app, a recorder in tests).
class ImportNotices {
 public:
  virtual ~ImportNotices() = default;
  virtual void showInfo(const QString& title, const QString& message) = 0;
  // `view` opens the imported session; empty when nothing can open it (no action is shown).
  virtual void showSuccess(const QString& title, const QString& message, const QString& actionLabel,
                           std::function<void()> view) = 0;
  virtual void showError(const QString& title, const QString& message) = 0;
  // The notice that lasts while a run goes (the next notice takes its place); by default an
  // info notice like any other.
  virtual void showProgress(const QString& title, const QString& message) { showInfo(title, message); }
  // The lasting notice's text as the run goes; shown again if another notice took its place.
  virtual void updateProgress(const QString& title, const QString& message) {
    (void)title;
    (void)message;
  }
  // The run ended: a lasting notice still up goes as other notices do.
  virtual void endProgress() {}
};

}  // namespace vadavuv::training
