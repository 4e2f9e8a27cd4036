#pragma once

// The sleep side list's parts, found by their names as the user meets them.

#include "features/explorer/sleep/sleep_side_list_motion.h"
#include "features/explorer/sleep/sleep_side_list_rows.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace vadavuv::test {

inline QListView* sleepNightsView(const QWidget& list) {
  return list.findChild<QListView*>(QStringLiteral("sleepSideListView"));
}

inline explorer::SleepSideListModel* sleepNightRows(const QWidget& list) {
  return qobject_cast<explorer::SleepSideListModel*>(sleepNightsView(list)->model());
}

inline ui::VadavuvDenseTextField* sleepFilterField(const QWidget& list) {
  return list.findChild<ui::VadavuvDenseTextField*>(QStringLiteral("sleepFilterField"));
}

inline ui::VadavuvIconButton* sleepListButton(const QWidget& list, const char* name) {
  return list.findChild<ui::VadavuvIconButton*>(QString::fromLatin1(name));
}

// The text in place of the list ("No sleep data", ...), empty while the list shows.
inline QString sleepEmptyText(const QWidget& list) {
  auto* label = list.findChild<QLabel*>(QStringLiteral("sleepSideListEmpty"));
  return label && label->isVisibleTo(&list) ? label->text() : QString();
}

// Whether the progress stands in for the list while the nights load.
inline bool sleepListShowsLoading(const QWidget& list) {
  auto* loading = list.findChild<QWidget*>(QStringLiteral("sleepSideListLoading"));
  return loading && loading->isVisibleTo(&list);
}

inline explorer::SleepRowMotion* sleepRowMotion(const QWidget& list) { return list.findChild<explorer::SleepRowMotion*>(); }

// The fade a card's border ("borderFade") or a month's header ("headerHoverFade") runs now; none
// once it has ended.
inline QVariantAnimation* runningSleepRowFade(const QWidget& list, const QString& name) {
  for (auto* fade : list.findChildren<QVariantAnimation*>(name))
    if (fade->state() == QAbstractAnimation::Running) return fade;
  return nullptr;
}

}  // namespace vadavuv::test
