#pragma once

#include <QObject>
#include <QStringList>

class QVBoxLayout;
class QWidget;
namespace vadavuv::ui::components {
class FilterInput;
class QueryableMetricsDropdown;
}  // namespace vadavuv::ui::components

namespace vadavuv::ui {
class VadavuvTimeRangePicker;
class VadavuvCheckbox;
class VadavuvIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::explorer {

class SessionExplorerState;

// The explorer's utility sidebar: a card of filters, time range, columns and display, placed over
// its slot in the explorer row. Open it is 300 px wide, shut the 48 px strip of its buttons. On a
// phone-sized window the open card lies over the table, which keeps its width: the slot holds
// only the strip's 48 px.
class ExplorerSidebar : public QObject {
  Q_OBJECT

 public:
  // `section` is the explorer row the card and its slot live in; `host` is measured for the phone
  // form.
  ExplorerSidebar(SessionExplorerState* state, QWidget* section, QWidget* host);

  // The sidebar's room in the explorer row.
  QWidget* slot() const { return slot_; }
  void refresh();
  // The host's width changed. On a phone the page opens with the sidebar shut until the user
  // opens it; back on a wide window it opens again unless the user shut it.
  void followHostWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The card's inside: its button row over the scrolled sections.
  QWidget* buildInside();
  void buildSections(QVBoxLayout* content);
  // The column adder over the chips of the chosen columns.
  QWidget* buildColumnsSection();
  void refreshColumns();
  void setCollapsed(bool collapsed);
  bool isFloating() const;
  void place();
  void position();

  SessionExplorerState* state_;
  QWidget* section_;
  QWidget* host_;
  bool collapsed_ = false;
  // The user pressed collapse or expand: the width no longer decides.
  bool chosen_ = false;
  bool shutForPhone_ = false;
  QStringList shownColumns_;
  QWidget* card_ = nullptr;
  QWidget* slot_ = nullptr;
  QWidget* content_ = nullptr;
  ui::VadavuvIconButton* expandButton_ = nullptr;
  ui::VadavuvIconButton* refreshButton_ = nullptr;
  ui::components::FilterInput* filterEditor_ = nullptr;
  ui::VadavuvTimeRangePicker* timeRange_ = nullptr;
  ui::components::QueryableMetricsDropdown* addColumn_ = nullptr;
  QWidget* columnChips_ = nullptr;
  ui::VadavuvCheckbox* showTags_ = nullptr;
};

}  // namespace vadavuv::explorer
