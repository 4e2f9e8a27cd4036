// Home › Add widget, for the editors that scroll their own sections (data table, clock graph,
// progress bar). On the desktop the editor runs down to the foot of the dialog's editing column:
// sized by its hint it stopped part-way down, its last sections behind a scroll bar above an
// empty band. On a phone, where the dialog's page scrolls on past the preview, the editor's own
// scrolling part is tall enough to work in, not the band the preview left.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "journeys/dashboard_widget_steps.h"
#include "l10n/texts/home_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class WidgetEditorHeightJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(WidgetEditorHeightJourney, AScrollingEditorHasTheRoomToWorkIn) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::pair<l10n::TextKey, const char*> kinds[] = {{l10n::HomeText::homeKindDataTable, "dataTableWidgetEditor"},
                                                      {l10n::HomeText::homeKindClockGraph, "clockGraphEditor"},
                                                      {l10n::HomeText::homeKindProgressBar, "progressBarEditor"}};
  for (const auto& [kind, name] : kinds) {
    SCOPED_TRACE(name);
    addWidget(app, [&](QWidget* dialog) {
      chooseWidgetType(app, dialog, l10n::uiText(kind));
      QWidget* editor = app.waitForWidget(QString::fromLatin1(name), dialog);
      ASSERT_TRUE(editor);
      app.settle();
      auto* scroll = editor->findChild<QScrollArea*>();
      ASSERT_TRUE(scroll && JourneyDriver::isShown(scroll));
      if (app.isPhone()) {
        EXPECT_GE(scroll->height(), 400) << "the editor's sections scroll in a band of " << scroll->height() << " px";
      } else if (scroll->verticalScrollBar()->maximum() > 0) {
        QWidget* section = app.find("widgetManualEditSection", dialog);
        ASSERT_TRUE(section);
        const int bottom = scroll->mapTo(section, QPoint(0, scroll->height())).y();
        EXPECT_GE(bottom, section->height() - 24)
            << "the editor stops " << section->height() - bottom << " px above the column's foot while it scrolls";
      }
      ASSERT_TRUE(app.click("widgetDialogSave", dialog));
    });
    if (HasFatalFailure()) return;
    app.settle();
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, WidgetEditorHeightJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
