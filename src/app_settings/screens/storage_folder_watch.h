#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

namespace vadavuv::settings {

// Watches the storage folders of this run (setStorageRoots). When one goes away while the app
// runs (deleted, moved, its drive unmounted), writes to it already fail; this asks the user over
// `context`, naming the folder, whether to wait for it to come back or to quit. The question
// closes by itself once the folder is back.
class StorageFolderWatch : public QObject {
  Q_OBJECT

 public:
  StorageFolderWatch(QWidget* context, std::function<void()> quit, QObject* parent = nullptr);

  // One look; the watch's timer looks every two seconds.
  void check();

  // The question's texts, in the app's language.
  static QString title();
  static QString waitText();
  static QString quitText();
  static QString question(const QString& root);

 Q_SIGNALS:
  void folderGone(const QString& root);
  void folderBack(const QString& root);

 private:
  void ask(const QString& root);

  QPointer<QWidget> context_;
  std::function<void()> quit_;
  QTimer* timer_ = nullptr;
  bool asking_ = false;
};

}  // namespace vadavuv::settings
