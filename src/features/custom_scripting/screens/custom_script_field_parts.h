#pragma once

// What the custom script editor's files share: its fonts, wrapped labels and the error marker.

#include <QFontDatabase>
#include <QLabel>
#include <QLayout>

namespace vadavuv::custom_scripting::script_field_parts {

inline constexpr int kErrorMarker = 1;

inline QFont monospace() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// Empties a list; its widgets are hidden at once, though deleted later (a row's own button may
// be what was pressed).
inline void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

inline QLabel* wrapped(const QString& text, QWidget* parent = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

}  // namespace vadavuv::custom_scripting::script_field_parts
