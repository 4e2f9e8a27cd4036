#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QProgressBar;
class QWidget;

namespace vadavuv::ui {
class VadavuvDialog;
}

namespace vadavuv::app_update {

class AppUpdateService;

// Shows the update service's dialogs over `context`: the download progress (closed only by
// its "Cancel") and "Update Ready" with "Continue", which ends the process.
class UpdateDialogs : public QObject {
  Q_OBJECT

 public:
  UpdateDialogs(AppUpdateService* service, QWidget* context, QObject* parent = nullptr);
  ~UpdateDialogs() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showProgress();
  void closeProgress();
  void refresh();
  void showReady(const QString& title, const QString& text);

  QPointer<AppUpdateService> service_;
  QPointer<QWidget> context_;
  QPointer<ui::VadavuvDialog> progress_;
  QPointer<ui::VadavuvDialog> ready_;
  QPointer<QProgressBar> bar_;
  QPointer<QLabel> status_;
  QPointer<QLabel> percent_;
  bool closingFromService_ = false;
};

}  // namespace vadavuv::app_update
