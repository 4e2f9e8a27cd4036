#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vadavuv::home {

// The platform pieces the import and export dialogs use; tests put their own in.
struct DashboardFileAccess {
  // The save dialog: the chosen path, nothing when cancelled.
  std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& suggestedName)> savePath;
  // Replaces the file's content; throws std::runtime_error with the reason.
  std::function<void(const QString& path, const QByteArray& bytes)> writeFile;
  // The open dialog for one ".json" file: its content, nothing when cancelled; throws
  // std::runtime_error (a file over 10 MB is refused unread).
  std::function<std::optional<QByteArray>(QWidget* parent)> pickJsonFile;
  std::function<void(const QString& text)> setClipboardText;

  // Qt's file dialogs, the file system and the system clipboard.
  static DashboardFileAccess platform();
};

// Every character of < > : " / \ | ? * becomes "_", then each run of blanks one "_".
QString sanitizeFileName(const QString& name);

}  // namespace vadavuv::home
