/*
 * Makes the labels that the editor's parts share, as plain text, so that a "<" is shown and not
 * read as markup.
 */
#pragma once

// The template editor's section headings and field captions.

#include <QLabel>

namespace vadavuv::planning {

inline QLabel* editorHeading(const QString& text, QWidget* parent, int size = 16) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  // Copied from the label, so its family stays and only size and weight change.
  QFont f = label->font();
  f.setPixelSize(size);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  return label;
}

inline QLabel* fieldCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(12);
  label->setFont(f);
  return label;
}

}  // namespace vadavuv::planning
