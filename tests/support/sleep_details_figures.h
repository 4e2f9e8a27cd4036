#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vadavuv::test {

// "Label: value" of every key figure shown on a night's page, in page order.
inline QStringList sleepDetailsFigures(const QWidget& page) {
  QStringList figures;
  for (const QWidget* figure : page.findChildren<QWidget*>(QStringLiteral("sleepDetailsFigure"))) {
    const auto labels = figure->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (labels.size() >= 2) figures << labels[0]->text() + QStringLiteral(": ") + labels[1]->text();
  }
  return figures;
}

}  // namespace vadavuv::test
