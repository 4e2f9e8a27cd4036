// Integrations › Garmin Connect or Polar Flow › Import History, in English and in Finnish at
// both widths: the import's date range shows its dates whole (the longer Finnish preset names
// once squeezed them to an ellipsis beside the select) and its select its longest preset, both
// inside the dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <string>
#include <tuple>

#include "journeys/language_steps.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

namespace vadavuv::test {
namespace {

using Form = std::tuple<QSize, const char*>;

class HistoryImportRangeJourney : public ::testing::TestWithParam<Form> {
 protected:
  QSize size() const { return std::get<0>(GetParam()); }
  QString language() const { return QString::fromLatin1(std::get<1>(GetParam())); }
  // The integration's page in front (a phone's pushed page lies over the list).
  QWidget* page(const QString& key) const {
    QWidget* front = nullptr;
    for (QWidget* w : app.findAll(QStringLiteral("integrationInfoPage_") + key)) front = w;
    return front;
  }

  JourneyDriver app{size()};
};

// Whether `inner` lies whole inside `outer` (both shown, in `outer`'s coordinates).
bool liesInside(const QWidget* inner, const QWidget* outer) {
  const QRect r(inner->mapTo(outer, QPoint(0, 0)), inner->size());
  return outer->rect().contains(r);
}

TEST_P(HistoryImportRangeJourney, TheDateRangeShowsItsDatesWhole) {
  ASSERT_TRUE(app.start());
  if (language() != QLatin1String("en")) {
    ASSERT_TRUE(restartInLanguage(app, language()));
  }
  app.settle();
  const QString tab = l10n::uiText(l10n::ShellText::navIntegrations);
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar(tab) : app.goBySidebar({tab}));
  for (const QString& key : {QStringLiteral("garmin"), QStringLiteral("polar")}) {
    SCOPED_TRACE(key.toStdString());
    ASSERT_TRUE(app.click(app.waitForWidget(QStringLiteral("integrationRow_") + key)));
    app.settle();
    ASSERT_TRUE(app.waitFor([&] { return page(key) != nullptr; })) << "the row opened no page";
    app.settle();
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("importHistoryButton", page(key))); },
                              [&](QWidget* dialog) {
                                app.settle();
                                QWidget* form = app.find("historicalImportForm", dialog);
                                ASSERT_TRUE(form);
                                auto* picker = app.find<ui::VadavuvTimeRangePicker>("historicalImportRange", dialog);
                                ASSERT_TRUE(picker && JourneyDriver::isShown(picker)) << "no date range shown";
                                auto* button = picker->findChild<QPushButton*>(QStringLiteral("calendarButton"));
                                ASSERT_TRUE(button && JourneyDriver::isShown(button));
                                const QString label = button->text();
                                // The whole label of the picker's range, as of now.
                                const QDateTime now = QDateTime::currentDateTime();
                                const DateTimeRange range = picker->timeRange().toDateTimeRangeAt(now);
                                EXPECT_EQ(label, ui::formatDateRangeLabel(
                                                     range.start, range.end,
                                                     ui::VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), now));
                                // The label is painted after the 30 px glyph, 8 px kept on the right.
                                EXPECT_LE(button->fontMetrics().horizontalAdvance(label), button->width() - 38)
                                    << "the dates are cut: " << label.toStdString();
                                EXPECT_TRUE(liesInside(button, form)) << "the dates run out of the form";
                                // The desktop's select stands beside or above the dates, never over them.
                                if (auto* select = picker->findChild<QComboBox*>(QStringLiteral("quickSelectionSelect"));
                                    select && JourneyDriver::isShown(select)) {
                                  EXPECT_GE(select->width(), select->minimumSizeHint().width()) << "the select is cut";
                                  EXPECT_FALSE(select->geometry().intersects(button->geometry()));
                                  EXPECT_TRUE(liesInside(select, form));
                                }
                                ASSERT_TRUE(app.click("historicalImportClose", dialog));
                              }));
    if (HasFatalFailure()) return;
    if (app.isPhone()) {
      ASSERT_TRUE(app.click("pushedPageBackButton"));
      app.settle();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WidthsAndLanguages, HistoryImportRangeJourney,
                         ::testing::Combine(::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                                            ::testing::Values("en", "fi")),
                         [](const ::testing::TestParamInfo<Form>& info) {
                           return std::string(std::get<0>(info.param).width() < 850 ? "Phone" : "Desktop") + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
}  // namespace vadavuv::test
