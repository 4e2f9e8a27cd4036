#pragma once

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QHBoxLayout;
class QTimer;
class QVariantAnimation;

namespace vadavuv::ui {
struct VadavuvMenuItem;
}

namespace vadavuv::navigation {

class HomeShellActions;

// One dashboard name of the strip: green while active; a tap switches to it, a long press (or a
// right click) opens its menu.
class DashboardPill : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLongPressMs = 500;

  DashboardPill(QString name, bool active, QWidget* parent = nullptr);
  const QString& name() const { return name_; }
  bool isActive() const { return active_; }
  void setActive(bool active);
  QSize sizeHint() const override;
  // Tests: the held press reaching its long-press time.
  void finishLongPress();

  std::function<void()> onTap;
  std::function<void()> onLongPress;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QString name_;
  bool active_;
  bool longPressed_ = false;
  QTimer* hold_;
};

// The dashboards under the phone app bar on Home: one pill per name in list order, the selected
// one active and scrolled to the middle; a tap switches dashboards, a long press offers "Rename"
// and (while more than one exists) "Delete".
class DashboardTabStrip : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kScrollMs = 250;

  explicit DashboardTabStrip(std::shared_ptr<HomeShellActions> home, QWidget* parent = nullptr);

  DashboardPill* pill(const QString& name) const;
  QStringList names() const { return names_; }
  // What a long press on the pill of `name` offers.
  std::vector<ui::VadavuvMenuItem> pillMenuItems(QWidget* context, const QString& name) const;
  // Builds the pills again from the home page's names and selection.
  void refresh();

 private:
  void scrollToActive(const QString& name);

  std::shared_ptr<HomeShellActions> home_;
  QWidget* row_;
  QHBoxLayout* rowLayout_;
  QStringList names_;
  std::map<QString, QPointer<DashboardPill>> pills_;
  QVariantAnimation* scroll_;
};

}  // namespace vadavuv::navigation
