#pragma once

// What the custom script editor's files share: its fonts, wrapped labels and the error marker.

#include <QFontDatabase>
#include <QLabel>

namespace vadavuv::custom_scripting::script_field_parts {

inline constexpr int kErrorMarker = 1;

inline QFont monospace() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

inline QLabel* wrapped(const QString& text, QWidget* parent = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  return l;
}

}  // namespace vadavuv::custom_scripting::script_field_parts
