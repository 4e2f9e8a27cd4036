#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;

namespace vadavuv::local_http_api {
class ApiRequestLog;
}
namespace vadavuv::ui {
class VadavuvTextField;
}

namespace vadavuv::settings {

class HttpLogsController;

// The local HTTP API's request log, newest first, narrowed by the controller's search; new
// requests appear while it is open.
class SettingsHttpLogsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsHttpLogsPage(std::shared_ptr<HttpLogsController> controller,
                       std::shared_ptr<local_http_api::ApiRequestLog> log, QWidget* parent = nullptr);

  ui::VadavuvTextField* searchField() const { return search_; }
  QListWidget* lines() const { return list_; }
  QString emptyText() const;

 private:
  void refresh();

  std::shared_ptr<HttpLogsController> controller_;
  std::shared_ptr<local_http_api::ApiRequestLog> log_;
  ui::VadavuvTextField* search_;
  QListWidget* list_;
  QLabel* empty_;
};

}  // namespace vadavuv::settings
