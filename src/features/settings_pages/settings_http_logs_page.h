#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;

namespace vadavuv::ui {
class VadavuvTextField;
}

namespace vadavuv::settings {

class HttpLogsController;

// The local HTTP API's request log, newest first, narrowed by the controller's search. `lines`
// gives the log oldest first; whoever owns the log calls refresh() when it grows, so new requests
// appear while the page is open.
class SettingsHttpLogsPage : public QWidget {
  Q_OBJECT

 public:
  SettingsHttpLogsPage(std::shared_ptr<HttpLogsController> controller,
                       std::function<QStringList()> lines, QWidget* parent = nullptr);

  ui::VadavuvTextField* searchField() const { return search_; }
  QListWidget* lines() const { return list_; }
  QString emptyText() const;
  void refresh();

 private:
  std::shared_ptr<HttpLogsController> controller_;
  std::function<QStringList()> log_;
  ui::VadavuvTextField* search_;
  QListWidget* list_;
  QLabel* empty_;
};

}  // namespace vadavuv::settings
