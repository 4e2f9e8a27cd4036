// Planning's template list: the desktop sidebar and the phone's templates sheet. A search narrows
// the list with every character, by title, workout type or description in any letter case, and
// says when nothing matches; on the desktop a tag typed on a card is stored with the template
// (once, whatever its case); a confirmed Delete takes the template out of the file and the list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

#include "data/vadavuv_database.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/tags/template_tags.h"
#include "journeys/planning_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class PlanningTemplatesJourney : public ::testing::TestWithParam<QSize> {};

// The titles of the cards shown in `list`, top to bottom.
QStringList shownTitles(QWidget* list) {
  std::vector<std::pair<int, QString>> cards;
  for (auto* card : list->findChildren<planning::TemplateListItem*>())
    if (JourneyDriver::isShown(card) && !card->property("leaving").toBool())
      cards.emplace_back(card->mapTo(list, QPoint(0, 0)).y(), card->templateRecord().title);
  std::sort(cards.begin(), cards.end());
  QStringList out;
  for (const auto& card : cards) out << card.second;
  return out;
}

planning::TemplateListItem* cardOf(JourneyDriver& app, QWidget* list, const QString& title) {
  for (QWidget* w = app.find(title, list); w; w = w->parentWidget())
    if (auto* card = qobject_cast<planning::TemplateListItem*>(w)) return card;
  return nullptr;
}

QStringList fileTitles(JourneyDriver& app) {
  QStringList out;
  for (const auto& t : templatesFile(app)) out << t.title;
  return out;
}

TEST_P(PlanningTemplatesJourney, ASearchNarrowsTheListATagIsKeptAndDeleteRemovesTheTemplate) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run, "Two blocks at threshold");
  storeTemplate(app, "tpl-ride", "Long Ride", planning::WorkoutType::bike, "Endurance on the hills");
  storeTemplate(app, "tpl-pool", "Pool Drills", planning::WorkoutType::swim);
  const QStringList all{"Tempo Run", "Long Ride", "Pool Drills"};
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";

  // The list and its search field: the sidebar's, or the sheet's behind the header's Templates.
  const auto searchAndDelete = [&](QWidget* list, QWidget* search) {
    ASSERT_TRUE(search) << "no template search field";
    ASSERT_TRUE(app.waitFor([&] { return shownTitles(list).size() == 3; })) << shownTitles(list).join(", ").toStdString();
    struct Case {
      const char* typed;
      QStringList shown;
    };
    for (const Case& c : {Case{"bike", {"Long Ride"}}, Case{"HILLS", {"Long Ride"}}, Case{"Swim", {"Pool Drills"}},
                          Case{"threshold", {"Tempo Run"}}, Case{"zzz", {}}}) {
      SCOPED_TRACE(c.typed);
      ASSERT_TRUE(app.type(search, c.typed));
      app.fireTimers(list->window());
      ASSERT_TRUE(app.waitFor([&] { return shownTitles(list) == c.shown; })) << shownTitles(list).join(", ").toStdString();
      EXPECT_EQ(app.find("No Results", list) != nullptr, c.shown.isEmpty());
      if (c.shown.isEmpty()) {
        EXPECT_TRUE(app.find("No templates match your search", list));
      }
    }
    // Emptied by a key, as a user empties it.
    ASSERT_TRUE(app.type(search, "x"));
    ASSERT_TRUE(app.press(Qt::Key_Backspace));
    ASSERT_TRUE(app.waitFor([&] { return shownTitles(list) == all; })) << shownTitles(list).join(", ").toStdString();
  };
  const auto confirmDelete = [&](QWidget* dialog) {
    EXPECT_TRUE(app.find("Delete Template", dialog)) << "the confirmation has no title";
    EXPECT_TRUE(app.click("Delete", dialog));
  };

  if (app.isPhone()) {
    ASSERT_TRUE(app.click("Templates"));
    QPointer<planning::PlanningTemplatesSheet> sheet = app.first<planning::PlanningTemplatesSheet>();
    ASSERT_TRUE(sheet) << "Templates opens no templates sheet";
    auto* list = app.find("templateSheetList", sheet);
    ASSERT_TRUE(list);
    searchAndDelete(list, app.find("Search templates", sheet));
    if (HasFatalFailure()) return;
    auto* card = cardOf(app, list, "Pool Drills");
    ASSERT_TRUE(card);
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Delete", card)); }, confirmDelete));
    // The open sheet drops the card at once.
    EXPECT_TRUE(app.waitFor([&] { return shownTitles(list) == QStringList{"Tempo Run", "Long Ride"}; }))
        << shownTitles(list).join(", ").toStdString();
    EXPECT_TRUE(app.click("Close", sheet));
    EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningTemplatesSheet>(); })) << "Close leaves the sheet";
  } else {
    auto* sidebar = page->sidebar();
    searchAndDelete(sidebar, app.find("Search templates", sidebar));
    if (HasFatalFailure()) return;

    // A tag typed on a card: one tag row and the template's tag id; the same name in other
    // letters adds nothing.
    const auto tagRows = [&] { return tags::getTemplateTagsWithAbstractTag(*app.database(), "tpl-tempo"); };
    for (const char* typed : {"Threshold", "threshold"}) {
      SCOPED_TRACE(typed);
      auto* card = cardOf(app, sidebar, "Tempo Run");
      ASSERT_TRUE(card && app.find("templateTagInput", card));
      ASSERT_TRUE(app.type("templateTagInput", typed, card));
      ASSERT_TRUE(app.press(Qt::Key_Return));
      ASSERT_TRUE(app.waitFor([&] { return tagRows().size() == 1; }));
      EXPECT_EQ(tagRows().front().displayName(), "Threshold");
      ASSERT_TRUE(app.waitFor([&] {
        for (const auto& t : templatesFile(app))
          if (t.id == "tpl-tempo") return t.tagIds == std::vector<QString>{tagRows().front().abstractTag.id};
        return false;
      })) << "the templates file does not hold the tag";
    }
    ASSERT_TRUE(app.waitFor([&] {
      auto* card = cardOf(app, sidebar, "Tempo Run");
      return card && card->tagNames() == QStringList{"Threshold"};
    })) << "the card does not show its tag";

    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("Actions", cardOf(app, sidebar, "Pool Drills"))); },
                               {[&](QWidget*) { EXPECT_TRUE(app.click("Delete")); }, confirmDelete}));
    // The template given a tag was written again, at the end of the file.
    EXPECT_TRUE(app.waitFor([&] { return shownTitles(sidebar) == QStringList{"Long Ride", "Tempo Run"}; }))
        << shownTitles(sidebar).join(", ").toStdString();
  }
  const QStringList left = app.isPhone() ? QStringList{"Tempo Run", "Long Ride"} : QStringList{"Long Ride", "Tempo Run"};
  ASSERT_TRUE(app.waitFor([&] { return fileTitles(app) == left; })) << fileTitles(app).join(", ").toStdString();
}

// A card's header opens the template's structure under it, and closes it again.
TEST_P(PlanningTemplatesJourney, ACardsHeaderOpensItsStructure) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  planning::TrainingSessionTemplate t("tpl-hills", "Hill Repeats", planning::WorkoutType::run, QDateTime::currentDateTime());
  planning::WorkoutStep step;
  step.name = "Climb";
  step.length = {planning::LengthUnit::second, 600};
  planning::IntensityTarget target;
  target.unit = planning::IntensityUnit::heartRate;
  target.value = 145;
  target.minValue = 140;
  target.maxValue = 150;
  step.intensityTarget = target;
  t.structure = {step};
  app.objects().templateRepository()->saveTemplate(t);
  ASSERT_TRUE(goToPlanning(app)) << "Planning shows no planning page";
  QWidget* list = nullptr;
  if (app.isPhone()) {
    ASSERT_TRUE(app.click("Templates"));
    auto* sheet = app.first<planning::PlanningTemplatesSheet>();
    ASSERT_TRUE(sheet) << "Templates opens no templates sheet";
    list = app.find("templateSheetList", sheet);
  } else {
    list = app.first<planning::PlanningPage>()->sidebar();
  }
  ASSERT_TRUE(list);
  ASSERT_TRUE(app.waitFor([&] { return cardOf(app, list, "Hill Repeats") != nullptr; }));
  const auto structureShown = [&] {
    auto* card = cardOf(app, list, "Hill Repeats");
    return card && app.find("Structure", card) && app.find("templatePhaseCard", card);
  };
  EXPECT_FALSE(structureShown()) << "the card starts open";
  ASSERT_TRUE(app.click("templateHeader", cardOf(app, list, "Hill Repeats")));
  EXPECT_TRUE(app.waitFor(structureShown)) << "the header does not open the structure";
  // The step's line is longer than its narrow card: it ends in an ellipsis, whole on hover.
  const QString whole = "600 second @ 140-150 heartRate";
  QLabel* detail = nullptr;
  for (auto* label : app.find("templatePhaseCard", cardOf(app, list, "Hill Repeats"))->findChildren<QLabel*>())
    if (label->toolTip() == whole || label->text() == whole) detail = label;
  ASSERT_TRUE(detail) << "the phase card has no line for the step's length and target";
  EXPECT_TRUE(detail->text().endsWith(QChar(0x2026))) << detail->text().toStdString();
  EXPECT_LE(detail->fontMetrics().horizontalAdvance(detail->text()), detail->contentsRect().width())
      << "the line is cut off at the card's edge";
  ASSERT_TRUE(app.click("templateHeader", cardOf(app, list, "Hill Repeats")));
  EXPECT_TRUE(app.waitFor([&] { return !structureShown(); })) << "the header does not close the structure";
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningTemplatesJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
