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
};

}  // namespace vadavuv::training
