#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QWidget>

#include <functional>

class QMenu;

namespace vadavuv::ui::components {

enum class PathType { directory };
enum class PathStyle { simple, card };

enum class PathNoticeKind { success, error };

// A folder path: a click opens it in the file manager (creating it first when missing), a
// secondary click offers copying the path and opening it.
class VadavuvClickablePath : public QWidget {
  Q_OBJECT

 public:
  VadavuvClickablePath(const QString& label, const QString& path, PathType type, PathStyle style,
                       LucideIcon icon = LucideIcon::folderOpen, QWidget* parent = nullptr);

  QString path() const { return path_; }
  // Creates the folder when missing and asks the system to open it; failures become a notice.
  void openPath();
  void copyPath();
  // The two-entry menu of a secondary click (caller owns it).
  QMenu* buildContextMenu();

  // Replaces the snack bars as the notices' destination (tests capture them); null restores them.
  static void setNoticeSink(std::function<void(PathNoticeKind, const QString& title, const QString& message)> sink);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QSize sizeHint() const override;

 private:
  void notice(PathNoticeKind kind, const QString& title, const QString& message);

  QString label_;
  QString path_;
  PathType type_;
  PathStyle style_;
  LucideIcon icon_;
};

}  // namespace vadavuv::ui::components
