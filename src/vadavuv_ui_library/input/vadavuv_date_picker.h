#pragma once

#include <QDate>

#include <optional>

class QWidget;

namespace vadavuv::ui {

// A month calendar in a modal dialog over `context`, from `initial` within [first, last];
// the day chosen with "OK", nothing when cancelled.
std::optional<QDate> showVadavuvDatePicker(QWidget* context, const QDate& initial, const QDate& first = QDate(2000, 1, 1),
                                           const QDate& last = QDate(2100, 1, 1));

}  // namespace vadavuv::ui
