/*
 * Reads an exception's message as UTF-8 text, and empties a layout together with its widgets and
 * nested layouts.
 */
#pragma once

// What the custom metric screens' files share.

#include <QLayout>
#include <QString>
#include <QWidget>

#include <exception>

namespace vadavuv::metrics::custom_metric_parts {

inline QString customMetricErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

inline void clearCustomMetricLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deferred, so a widget's own handler may clear its layout.
    if (QWidget* w = item->widget()) w->deleteLater();
    if (QLayout* l = item->layout()) clearCustomMetricLayout(l);
    delete item;
  }
}

}  // namespace vadavuv::metrics::custom_metric_parts
