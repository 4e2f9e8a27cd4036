#pragma once

#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {

// A sheet row of a leaf entry, shifted right by indent × 16 px; a tap on an enabled row reports
// its index so the sheet closes before the entry's action runs.
class MenuSheetRow : public QWidget {
  Q_OBJECT

 public:
  MenuSheetRow(const VadavuvMenuItem& item, int index, int indent, QWidget* parent, bool actionSheet = false);
  int index() const { return index_; }
  QString label() const { return label_; }
  void tap();

 Q_SIGNALS:
  void tapped(int index);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int index_;
  QString label_;
};

// A submenu entry in the sheet: a header that expands its sub-rows in place.
class ExpandableMenuSection : public QWidget {
  Q_OBJECT

 public:
  ExpandableMenuSection(const VadavuvMenuItem& item, int indent, QWidget* parent);
  QVBoxLayout* subRowsLayout() const { return subRows_; }
  bool isExpanded() const { return expanded_; }
  void toggleExpansion();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* header_;
  QWidget* body_;
  QVBoxLayout* subRows_;
  QLabel* chevron_ = nullptr;
  bool expanded_ = false;
};

// Builds the rows for an entry (recursively); leaf entries are appended to `leaves`, whose
// positions are the indexes the rows report.
QWidget* buildSheetRow(const VadavuvMenuItem& item, int indent, QWidget* parent,
                       std::vector<const VadavuvMenuItem*>& leaves);

}  // namespace vadavuv::ui
