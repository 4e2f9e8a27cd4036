// Home › Add widget › Note: what the user types into the note shows in the dialog's preview as it
// is typed, and the dialog's Save keeps it, without the field's own save button being pressed. The
// note's field is as wide as its column lets it be, up to 500 px (on a phone the column stands
// 400 px wide, centred).
// A long note and a progress ring on a lane dashboard stand whole in their tiles, in the lanes
// and in the phone's list: the lane gave a note 100 px and the phone list a ring 140, both cut.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>

#include <algorithm>

#include "features/home/controllers/home_dashboards.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/widget_add/home_page_add_widget_dialog.h"
#include "journeys/dashboard_widget_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/vadavuv_widgets/circular_progress/circular_progress_widget.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::test {
namespace {

// The note text the dialog's preview shows; empty when it shows none.
QString previewNote(QWidget* dialog) {
  for (QWidget* preview : dialog->findChildren<QWidget*>(QStringLiteral("widgetPreview"))) {
    if (!JourneyDriver::isShown(preview)) continue;
    for (auto* label : preview->findChildren<QLabel*>(QStringLiteral("noteText")))
      if (JourneyDriver::isShown(label)) return label->text();
  }
  return QString();
}

class NotePreviewJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(NotePreviewJourney, TheTypedNoteShowsInThePreviewAndIsSaved) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  app.settle();
  const QString text = QStringLiteral("Long run on Sunday");
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Note");
    app.settle();
    auto* field = app.find<ui::VadavuvTextFieldWithSave>("noteContentField", dialog);
    ASSERT_TRUE(field) << "the note dialog shows no note field";
    QWidget* section = app.find("widgetManualEditSection", dialog);
    ASSERT_TRUE(section);
    if (app.isPhone()) {
      QWidget* room = section->parentWidget();
      const QMargins margins = room->layout()->contentsMargins();
      const int roomWidth = room->contentsRect().width() - margins.left() - margins.right();
      EXPECT_EQ(section->width(), std::min(400, roomWidth)) << "the edit column on a phone";
    }
    EXPECT_GE(field->width(), std::min(500, section->width()) - 2) << "the note field in a "
                                                                     << section->width() << " px column";
    ASSERT_TRUE(app.type(field->field()->editor(), text));
    app.settle();
    EXPECT_EQ(previewNote(dialog), text) << "the preview shows \"" << previewNote(dialog).toStdString() << "\"";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  // Home shows the note, and its dashboard holds it.
  EXPECT_TRUE(app.waitFor([&] {
    for (auto* label : app.window()->findChildren<QLabel*>(QStringLiteral("noteText")))
      if (JourneyDriver::isShown(label) && label->text() == text) return true;
    return false;
  })) << "Home shows no note with the typed text";
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  bool kept = false;
  for (const auto& w : home->currentDashboardWidgets())
    if (w.view() == ui::WidgetView::note && w.content && w.content->text == text) kept = true;
  EXPECT_TRUE(kept) << "the dashboard holds no note with the typed text";
}

// Whether `inner` lies wholly inside the dashboard tile that holds it (the tile's frame clips it).
::testing::AssertionResult standsWholeInItsTile(QWidget* inner, int neededHeight) {
  QWidget* tile = inner->parentWidget();
  while (tile && !qobject_cast<ui::DashboardWidgetWithActionButtons*>(tile)) tile = tile->parentWidget();
  if (!tile) return ::testing::AssertionFailure() << "not inside a dashboard tile";
  const int bottom = inner->mapTo(tile, QPoint(0, 0)).y() + neededHeight;
  if (inner->height() < neededHeight || bottom > tile->height())
    return ::testing::AssertionFailure() << "needs " << neededHeight << " px down to " << bottom << " in a tile "
                                         << tile->height() << " high; given " << inner->height();
  return ::testing::AssertionSuccess();
}

TEST_P(NotePreviewJourney, ALongNoteAndARingStandWholeOnALaneDashboard) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  // The user's stored lane dashboard: a week's plan as a note, a ring of the week's sleep.
  ui::VadavuvWidgetSpecV2 note;
  note.id = QStringLiteral("plan");
  note.title = QStringLiteral("Plan");
  note.presentation = ui::NotePresentation{};
  note.content = ui::WidgetContent{QStringLiteral(
      "Mon: easy 8 km\nTue: 6 x 800 m\nWed: rest\nThu: tempo 10 km\nFri: easy 6 km\nSat: long run 24 km\n"
      "Sun: rest\nMon: easy 10 km\nTue: hills 8 x 200 m\nWed: rest")};
  note.layout.width = 4;
  ui::ProgressBarPresentation ring;
  ring.circular = true;
  ring.target = 28800;
  ui::AnalyticsQueryData query;
  query.metrics.push_back(ui::QueryMetric{QStringLiteral("pb_metric"), QStringLiteral("sleep.duration")});
  ui::VadavuvWidgetSpecV2 sleep;
  sleep.id = QStringLiteral("ring");
  sleep.title = QStringLiteral("Sleep goal");
  sleep.presentation = ring;
  sleep.data = query;
  sleep.layout.x = 1;
  home->dashboards().add(QStringLiteral("Week"), {note, sleep}, dashboard::DashboardLayoutType::lane);
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Home") : app.goBySidebar({"Home"}));
  ASSERT_TRUE(app.waitFor([&] { return home->selectedDashboardName() == "Week" && !home->dashboards().isLoading(); }));
  app.quiet();

  QLabel* text = nullptr;
  ui::CircularProgressWidget* shownRing = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    text = nullptr;
    for (auto* label : app.window()->findChildren<QLabel*>(QStringLiteral("noteText")))
      if (JourneyDriver::isShown(label)) text = label;
    shownRing = nullptr;
    for (auto* r : app.window()->findChildren<ui::CircularProgressWidget*>())
      if (JourneyDriver::isShown(r)) shownRing = r;
    return text && shownRing;
  })) << "Home shows " << (text ? "no ring" : "no note");
  app.settle();
  EXPECT_TRUE(standsWholeInItsTile(text, text->heightForWidth(text->width()))) << "the note";
  EXPECT_TRUE(standsWholeInItsTile(shownRing, shownRing->sizeHint().height())) << "the ring";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, NotePreviewJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
