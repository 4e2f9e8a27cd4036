#pragma once

// The sections every integration's information page shares: its label, divider, header and the
// metric types it provides.
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QWidget;

namespace vadavuv::ui {
struct TextStyle;
}

namespace vadavuv::integrations {

// A selectable plain-text label that wraps.
QLabel* infoPageLabel(const QString& text, const ui::TextStyle& style, QWidget* parent = nullptr);
QFrame* infoPageDivider();
// The close button and the large title; the desktop's only (a phone's page has the bar's).
QWidget* infoPageHeader(const QString& title, std::function<void()> onClose);
// "Metric types", `about` under it when given, and a chip per variable; `whenNone` in place of
// the chips when there are none.
QWidget* metricTypesSection(const QStringList& variables, const QString& about = {}, QWidget* whenNone = nullptr);

}  // namespace vadavuv::integrations
