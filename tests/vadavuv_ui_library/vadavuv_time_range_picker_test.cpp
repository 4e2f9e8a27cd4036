#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_date_text_field.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace vadavuv::ui {
namespace {

using Q = VadavuvTimeRangeQuickSelection;


TEST(TimeRangePresets, LabelsAndMenuOrder) {
  EXPECT_EQ(allQuickSelections().size(), 17u);
  EXPECT_EQ(quickMenuSelections().size(), 15u);
  EXPECT_EQ(quickMenuSelections().front(), Q::pastRolling7days);
  EXPECT_EQ(quickMenuSelections().back(), Q::allTime);
  EXPECT_EQ(quickSelectionLabel(Q::pastRolling28Days), "Last 28 Days");
  EXPECT_EQ(quickSelectionLabel(Q::currentCalendarYearToDate), "Year to date");
  EXPECT_EQ(quickSelectionLabel(Q::customDynamicFromCurrentDate), "Custom (Dynamic)");
  for (auto s : quickMenuSelections()) {
    EXPECT_NE(s, Q::custom);
    EXPECT_NE(s, Q::customDynamicFromCurrentDate);
  }
}

TEST(TimeRangePresets, ParseDateTextDayFirst) {
  struct Case {
    const char* text;
    std::optional<QDate> date;
  };
  const Case cases[] = {
      {"2024-03-05", QDate(2024, 3, 5)}, {" 03/04/2024 ", QDate(2024, 4, 3)}, {"03.04.2024", QDate(2024, 4, 3)},
      {"12/31/2024", QDate(2024, 12, 31)},  // month first only when day first fails
      {"12.31.2024", QDate(2024, 12, 31)}, {"", std::nullopt}, {"   ", std::nullopt}, {"2024", std::nullopt},
      {"99/99/2024", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDateText(c.text), c.date) << c.text;
}

class TimeRangePickerTest : public ::testing::Test {
 protected:
  std::unique_ptr<VadavuvTimeRangePicker> make(const VadavuvTimeRange& range, bool compact = true) {
    auto p = std::make_unique<VadavuvTimeRangePicker>(range, compact, [] { return QStringLiteral("yyyy-MM-dd"); });
    p->setNowProvider([this] { return now; });
    p->setOnChanged([this](const VadavuvTimeRange& r) { reported.push_back(r); });
    p->resize(900, 80);
    return p;
  }
  QDateTime now = localTime(2024, 5, 15, 10, 30);
  std::vector<VadavuvTimeRange> reported;
};

TEST_F(TimeRangePickerTest, EachPresetYieldsItsRange) {
  auto picker = make(VadavuvTimeRange{});
  for (auto s : allQuickSelections()) {
    reported.clear();
    picker->chooseQuickSelection(s);
    const VadavuvTimeRange expected = rangeForQuickSelection(s, now);
    EXPECT_EQ(picker->timeRange(), expected) << quickSelectionName(s).toStdString();
    EXPECT_EQ(picker->selectedQuickSelection(), s);
    ASSERT_EQ(reported.size(), 1u) << quickSelectionName(s).toStdString();
    EXPECT_EQ(reported[0], expected);
  }
  // "Custom" and "Custom (Dynamic)": the last 30 days.
  picker->chooseQuickSelection(Q::custom);
  EXPECT_EQ(picker->timeRange(), (VadavuvTimeRange{now.addSecs(-30LL * 86400), now, Q::custom}));
}

TEST_F(TimeRangePickerTest, SamePresetReportsOnlyWhenDatesMove) {
  auto picker = make(VadavuvTimeRange{});
  picker->chooseQuickSelection(Q::currentCalendarYear);
  picker->chooseQuickSelection(Q::currentCalendarYear);
  EXPECT_EQ(reported.size(), 1u);
  picker->chooseQuickSelection(Q::pastRolling7days);
  now = now.addSecs(60);
  picker->chooseFromQuickMenu(Q::pastRolling7days);
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_FALSE(picker->isQuickMenuOpen());
}

TEST_F(TimeRangePickerTest, RangeWithoutTypeStartsAtCustomDynamic) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), std::nullopt});
  EXPECT_EQ(picker->selectedQuickSelection(), Q::customDynamicFromCurrentDate);
  EXPECT_EQ(picker->startText(), "2024-01-01");
  EXPECT_EQ(picker->endText(), "2024-02-01");
}

TEST_F(TimeRangePickerTest, CalendarRangeIsCustomAndEndDefaultsToNow) {
  auto picker = make(VadavuvTimeRange{});
  picker->applyCalendarRange(localTime(2024, 4, 1), std::nullopt);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], (VadavuvTimeRange{localTime(2024, 4, 1), now, Q::custom}));
  EXPECT_EQ(picker->selectedQuickSelection(), Q::custom);
}

TEST_F(TimeRangePickerTest, TypedDatesWaitForSave) {
  const VadavuvTimeRange initial{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom};
  auto picker = make(initial);
  picker->toggleTextRow();
  EXPECT_TRUE(picker->isTextRowOpen());
  picker->setEndText("nonsense");  // letters are filtered, nothing parses: unchanged
  EXPECT_EQ(picker->timeRange(), initial);
  picker->setStartText("2024-03-05");
  EXPECT_EQ(picker->timeRange(), (VadavuvTimeRange{localTime(2024, 3, 5), localTime(2024, 2, 1), Q::custom}));
  EXPECT_TRUE(picker->hasPendingTextChanges());
  EXPECT_TRUE(reported.empty());
  picker->saveTextInputChanges();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].start, localTime(2024, 3, 5));
  EXPECT_FALSE(picker->isTextRowOpen());
  EXPECT_FALSE(picker->hasPendingTextChanges());
}

// A typed year before 1900 is refused where it was typed, with the reason under the fields; the
// range keeps its start, and the message goes once the date is mended.
TEST_F(TimeRangePickerTest, TypedDatesBefore1900AreRefusedWithTheReason) {
  const VadavuvTimeRange initial{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom};
  auto picker = make(initial);
  picker->show();
  picker->toggleTextRow();
  picker->setStartText("0024-01-01");
  EXPECT_EQ(picker->timeRange(), initial);
  EXPECT_EQ(picker->dateErrorText(), "Dates before 1900 are not supported.");
  picker->setStartText("1900-01-01");
  EXPECT_EQ(picker->timeRange().start, localTime(1900, 1, 1));
  EXPECT_TRUE(picker->dateErrorText().isEmpty());
  EXPECT_FALSE(parseDateText("31.12.1899"));
}

TEST_F(TimeRangePickerTest, CancelKeepsTypedRangeUntilPopupCloses) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom});
  picker->toggleTextRow();
  picker->setStartText("03/01/2024");
  picker->cancelTextInputChanges();
  EXPECT_TRUE(reported.empty());
  picker->onCalendarPopupClosed();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].start, localTime(2024, 1, 3));
}

TEST_F(TimeRangePickerTest, PopupCloseReportsOwnersNewRangeOnce) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom});
  picker->onCalendarPopupClosed();
  EXPECT_TRUE(reported.empty());
  const VadavuvTimeRange fromOwner{std::nullopt, std::nullopt, Q::allTime};
  picker->setTimeRange(fromOwner);
  EXPECT_EQ(picker->selectedQuickSelection(), Q::allTime);
  EXPECT_TRUE(reported.empty());
  picker->onCalendarPopupClosed();
  picker->onCalendarPopupClosed();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], fromOwner);
}

TEST_F(TimeRangePickerTest, PresetLabelShowsDatesAsOfNow) {
  auto picker = make(VadavuvTimeRange{localTime(2020, 1, 1), localTime(2020, 1, 29), Q::pastRolling28Days});
  EXPECT_EQ(picker->dateRangeLabel(), "2024-04-17 - 2024-05-15");
  EXPECT_EQ(picker->startText(), "2020-01-01");
}

TEST_F(TimeRangePickerTest, DateFieldFiltersInput) {
  VadavuvDateTextField field("Start Date");
  QLineEdit* edit = field.lineEdit();
  for (const QString& key : {QString("1"), QString("a"), QString("/"), QString("Z"), QString(".")}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text(), "1/.");
  for (int i = 0; i < 30; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text().size(), 20);
}

TEST_F(TimeRangePickerTest, PhoneWidthHidesTextEntryControls) {
  QWidget window;
  window.resize(500, 600);
  auto picker = make(VadavuvTimeRange{});
  picker->setParent(&window);
  EXPECT_FALSE(picker->showsTextEntryControls());
  window.resize(900, 600);
  EXPECT_TRUE(picker->showsTextEntryControls());
  picker->setParent(nullptr);
}

TEST(TimeRangePickerWithSettings, DatePartOfThemePattern) {
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "yyyy-MM-dd");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource([] { return QStringLiteral("dd.MM.yyyy HH:mm"); });
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "dd.MM.yyyy");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource([] { return QStringLiteral("HH:mm"); });
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "yyyy-MM-dd");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource(nullptr);
}

}  // namespace
}  // namespace vadavuv::ui
