#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "navigation/sidebar/sidebar_style.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::ui::components {

// A one-line label that grows from the left and fades in with `progress` (0..1); at 0 it
// takes no width.
class AnimatedSidebarLabel : public QWidget {
  Q_OBJECT

 public:
  explicit AnimatedSidebarLabel(const QString& text, qreal progress = 1, QWidget* parent = nullptr);

  QString text() const { return text_; }
  qreal progress() const { return progress_; }
  void setProgress(qreal progress);
  void setTextStyle(const SidebarTextStyle& style);
  // The width the label would take at full progress.
  int naturalWidth() const;
  // The width it takes now: progress times the natural width.
  int shownWidth() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  qreal progress_;
  SidebarTextStyle style_;
};

// One sidebar row: icon, label and, with children, a chevron and child rows that fold open.
// The style comes from the nearest group, else the nearest sidebar, else the theme.
class FSidebarItem : public QWidget {
  Q_OBJECT

 public:
  FSidebarItem(LucideIcon icon, QWidget* label, bool selected = false, bool initiallyExpanded = false,
               std::vector<QWidget*> children = {}, QWidget* parent = nullptr);
  ~FSidebarItem() override;

  void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
  void setOnHoverChange(std::function<void(bool)> onHoverChange) { onHoverChange_ = std::move(onHoverChange); }

  LucideIcon icon() const { return icon_; }
  QWidget* label() const { return label_; }
  bool isSelected() const { return selected_; }
  bool hasChildren() const { return !children_.empty(); }
  bool isExpanded() const { return expanded_; }
  bool isHovered() const { return hovered_; }
  SidebarItemStates states() const { return {selected_, hovered_, pressed_}; }
  // Opening value of the children, 0 closed to 1 open (after the ease-in-out curve).
  qreal openValue() const;
  // The row itself, without the children.
  QWidget* row() const { return row_; }

  // The style in force for this row.
  FSidebarItemStyle style() const;
  // Re-reads the style (the sidebar calls this when its style object changes).
  void refreshStyle();

  // A tap on the row, as the pointer would do it.
  void tap();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class SidebarItemRow;
  void toggle();
  void applyOpenValue();
  void paintRow(QWidget* row);

  LucideIcon icon_;
  QWidget* label_;
  bool selected_;
  std::vector<QWidget*> children_;
  std::function<void()> onPress_;
  std::function<void(bool)> onHoverChange_;
  bool expanded_;
  bool hovered_ = false;
  bool pressed_ = false;
  QWidget* row_;
  QWidget* childrenArea_ = nullptr;
  QVBoxLayout* childrenLayout_ = nullptr;
  QVariantAnimation* animation_;
  FSidebarItemStyle style_;
};

}  // namespace vadavuv::ui::components
