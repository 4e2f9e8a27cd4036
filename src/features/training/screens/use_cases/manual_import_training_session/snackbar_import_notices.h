#pragma once

#include "features/training/use_cases/manual_import_training_session/import_notices.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vadavuv::ui {
class VadavuvToast;
class VadavuvToaster;
}  // namespace vadavuv::ui

namespace vadavuv::training {

// Import notices as the kit's toasts, shown on the toaster above the context the provider
// gives (the active window by default); "View Session" is a text button on the toast.
class SnackbarImportNotices : public ImportNotices {
 public:
  using ContextProvider = std::function<QWidget*()>;
  explicit SnackbarImportNotices(ContextProvider context = {});

  void showInfo(const QString& title, const QString& message) override;
  void showSuccess(const QString& title, const QString& message, const QString& actionLabel,
                   std::function<void()> view) override;
  void showError(const QString& title, const QString& message) override;
  void showProgress(const QString& title, const QString& message) override;
  void updateProgress(const QString& title, const QString& message) override;
  void endProgress() override;

 private:
  QWidget* context() const;
  ContextProvider context_;
  QPointer<ui::VadavuvToaster> progressToaster_;
  QPointer<ui::VadavuvToast> progress_;
};

}  // namespace vadavuv::training
