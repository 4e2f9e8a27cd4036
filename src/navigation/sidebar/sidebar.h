#pragma once

#include <QWidget>

#include <vector>

#include "navigation/sidebar/sidebar_style.h"

class QScrollArea;
class QVBoxLayout;

namespace vadavuv::ui::components {

// The sidebar frame: a scrolling list of content above a footer, at a fixed width. Rows
// inside take their style from it unless a group gives one.
class FSidebar : public QWidget {
  Q_OBJECT

 public:
  FSidebar(FSidebarStyle style, std::vector<QWidget*> children, QWidget* footer, qreal width,
           QWidget* parent = nullptr);

  const FSidebarStyle& sidebarStyle() const { return style_; }
  // A new style object: every row below re-reads its style.
  void setSidebarStyle(FSidebarStyle style);
  void setSidebarWidth(qreal width);
  // Replaces the content list (the old content is deleted).
  void setChildren(std::vector<QWidget*> children);
  QWidget* footer() const { return footer_; }
  QScrollArea* scrollArea() const { return scroll_; }

  // The nearest sidebar above `widget`, or null.
  static FSidebar* maybeOf(const QWidget* widget);

 private:
  void applyPadding();

  FSidebarStyle style_;
  QScrollArea* scroll_;
  QWidget* content_;
  QVBoxLayout* contentLayout_;
  QWidget* footerBox_;
  QWidget* footer_;
};

// A group of rows: a gap above the first row and after each row, inside the group padding.
class FSidebarGroup : public QWidget {
  Q_OBJECT

 public:
  explicit FSidebarGroup(std::vector<QWidget*> children, QWidget* parent = nullptr);

  // The group's style: the enclosing sidebar's group style, else the theme's.
  FSidebarGroupStyle groupStyle() const;
  void refreshStyle();
  const std::vector<QWidget*>& rows() const { return children_; }

  static FSidebarGroup* maybeOf(const QWidget* widget);

 protected:
  bool event(QEvent* event) override;

 private:
  std::vector<QWidget*> children_;
  QVBoxLayout* outer_;
  QVBoxLayout* inner_;
};

}  // namespace vadavuv::ui::components
