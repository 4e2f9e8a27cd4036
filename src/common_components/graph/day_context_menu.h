#pragma once

#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vadavuv::ui::components {

// A record of one day that the day's menu can open: a provider's daily activity or night.
struct DayMenuRecord {
  // The provider key of an activity ("oura", "polar") or the label of a night's provider.
  QString name;
  // The record's own date, for the title of its page.
  QDate date;
  std::function<void(QWidget* context, const QString& title)> open;
};

// Where the day's menu finds its records and actions, handed to each graph that shows the menu by
// the wiring that builds it. An unset source leaves its entries out.
struct DayContextMenuSources {
  std::function<std::vector<DayMenuRecord>(const QDate&)> activities;
  std::function<std::vector<DayMenuRecord>(const QDate&)> sleeps;
  std::function<void(QWidget* context, const QDate&)> assignTag;
  std::function<void(QWidget* context, const QDate&)> manualInput;
};

// The standard entries about a calendar day: the date as a disabled heading, one entry per daily
// activity and per night of that day opening its details, "Assign Tag" and "Custom Metric Manual
// Input", in Finnish under the Finnish locale. Dates follow the theme's date pattern.
std::vector<ui::VadavuvMenuItem> getVadavuvContextMenuItemsDefault(const QDate& date, const DayContextMenuSources& sources,
                                                                  QWidget* context);

}  // namespace vadavuv::ui::components
