// A day's activity in Finnish, opened from the palette: without a stored day it says so in
// Finnish; with one its details read Finnish (the figures' captions, the summaries' titles and
// rows, the classes section) with the day's figures in the Finnish number style, the classes
// chart on the page's own background. The page and its states were English whatever the
// language, and the chart let what lay beneath it show through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "data/vadavuv_database.h"
#include "features/activity/activity_test_rows.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/activity_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"

namespace vadavuv::test {
namespace {

using l10n::ActivityText;
using l10n::uiText;

template <class T>
T* shownAnywhere() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!JourneyDriver::isShown(top)) continue;
    for (T* w : top->findChildren<T*>())
      if (JourneyDriver::isShown(w)) return w;
  }
  return nullptr;
}

// The shown labels' texts below `root`.
QStringList shownTexts(QWidget* root) {
  QStringList out;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (JourneyDriver::isShown(label) && !label->text().isEmpty()) out << label->text();
  return out;
}

class ActivityDetailsLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ActivityDetailsLanguageJourney, ADaysActivityReadsFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  const QDate day = QDate::currentDate();
  // Today has no stored activity yet: the palette's command says so in Finnish.
  ASSERT_TRUE(app.goByPalette(QStringLiteral("aktiivisuus"), uiText(l10n::ShellText::openTodaysActivityCommand)));
  activity::ActivityDetailsWithQuery* today = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    today = shownAnywhere<activity::ActivityDetailsWithQuery>();
    return today && today->day() == day && !today->messageTexts().isEmpty();
  })) << "today's activity did not open";
  EXPECT_EQ(today->messageTexts(), (QStringList{uiText(ActivityText::activityNotFound),
                                                uiText(ActivityText::activityNotFoundFor).arg(day.toString(Qt::ISODate))}));
  for (const QString& text : today->messageTexts()) EXPECT_TRUE(englishIn(text).isEmpty()) << text.toStdString();
  app.settle();

  auto stored = activity::testing::ouraDay(day.startOfDay(), QStringLiteral("oura-day"));
  stored.equivalentWalkingDistanceMeters = 12340;
  stored.targetMeters = 8000;
  stored.highActivityTime = 89;
  stored.mediumActivityTime = 90;
  stored.averageMetMinutes = 1.26;
  // A class every five minutes from 04:00, so the classes section is there.
  stored.class5min = QStringLiteral("012345");
  stored.metSampleTimeStamp = QDateTime(day, QTime(4, 0));
  activity::testing::store(*app.database(), stored);
  app.settle();

  ASSERT_TRUE(app.goByPalette(QStringLiteral("aktiivisuus"), uiText(l10n::ShellText::openTodaysActivityCommand)));
  activity::ActivityDetailsView* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = shownAnywhere<activity::ActivityDetailsView>()) != nullptr; }))
      << "today's stored activity did not open";
  app.settle();

  const QStringList texts = shownTexts(details);
  for (ActivityText key : {ActivityText::activityStepsSummary, ActivityText::activityDailySteps,
                           ActivityText::activityCaloriesSummary, ActivityText::activityTotalCalories,
                           ActivityText::activityActiveCalories, ActivityText::activityAverageMet,
                           ActivityText::activityTimeDistribution, ActivityText::activityHighActivity,
                           ActivityText::activityMediumActivity, ActivityText::activityNonWear,
                           ActivityText::activityInactivityAlerts, ActivityText::activityClassesSection})
    EXPECT_TRUE(texts.contains(uiText(key))) << uiText(key).toStdString() << " is not shown";
  // The figures' captions are written in capitals.
  EXPECT_TRUE(texts.contains(uiText(ActivityText::activityScore).toUpper()));
  // The day's figures, in the Finnish style: the walking distance over its target, whole minutes.
  EXPECT_TRUE(texts.contains(QStringLiteral("12,34 / 8,00 km"))) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("1,3"))) << "the average MET " << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("1 min")) && texts.contains(QStringLiteral("2 min")))
      << texts.join(" | ").toStdString();
  vadavuv::test::expectNoEnglish(details, QStringLiteral("aktiivisuus"), {QStringLiteral("MET"), QStringLiteral("Oura")});

  // The classes chart is drawn on the page's own background: painted over a picture of
  // something else, none of that shows through at its corner.
  auto* classes = details->findChild<ui::ChartView*>(QStringLiteral("activityClassChartView"));
  ASSERT_TRUE(classes) << "the day's activity has no classes chart";
  ASSERT_TRUE(app.moveMouseTo(classes, QPoint(classes->width() / 2, classes->height() / 2)));
  app.settle();
  QWidget* top = classes->window();
  QPixmap picture(top->size());
  picture.fill(Qt::magenta);
  top->render(&picture);
  const QImage image = picture.toImage();
  const QPoint corner = classes->plot()->mapTo(top, QPoint(2, 2));
  EXPECT_NE(image.pixelColor(corner), QColor(Qt::magenta)) << "what lay beneath shows through the classes chart";
  // The same colour as the page just above the chart.
  EXPECT_EQ(image.pixelColor(corner).name().toStdString(),
            image.pixelColor(classes->plot()->mapTo(top, QPoint(2, -3))).name().toStdString());
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ActivityDetailsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
