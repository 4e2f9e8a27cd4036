// Settings › Tags: the user adds a tag type by name; on a wide window the form stands beside the
// list, on a narrow one it opens in a sheet. The store then holds the type, its colour written as
// "0xff…"; a name made again recolours the type that has it.
#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "features/settings_pages/settings_tags_page.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/screens/add_tag_view.h"
#include "journeys/settings_tags_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QScrollArea>

namespace vadavuv::test {
namespace {

class SettingsTagsJourney : public ::testing::TestWithParam<QSize> {};

bool storedType(JourneyDriver& app, const QString& id) {
  for (const auto& type : tags::getAbstractTags(*app.database())) {
    if (type.id == id) return true;
  }
  return false;
}

TEST_P(SettingsTagsJourney, ATagTypeIsAddedAndStored) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToSettingsTags(app);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->isWideLayout(), !app.isPhone());
  const auto fill = [&](QWidget* within) {
    auto* form = app.first<tags::AddTagView>(within);
    ASSERT_TRUE(form);
    ASSERT_TRUE(app.type(form->nameField(), "Intervals"));
    ASSERT_TRUE(app.click("tagFormSave", form));
  };
  if (page->isWideLayout()) {
    ASSERT_TRUE(app.click("addTagButton", page));
    ASSERT_TRUE(app.waitFor([&] { return app.first<tags::AddTagView>(app.find("tagFormPanel")) != nullptr; }));
    fill(app.find("tagFormPanel"));
    ASSERT_TRUE(app.waitFor([&] { return app.first<tags::AddTagView>(app.find("tagFormPanel")) == nullptr; }))
        << "the panel closes after the save";
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("addTagButton", page)); },
                              [&](QWidget* sheet) { fill(sheet); }));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedType(app, "custom_Intervals"); }));
  EXPECT_TRUE(app.waitForWidget("Intervals", page)) << "the list shows the new type";
  // The colour as its peers read it: "0x" and the ARGB value in lower case, the default blue.
  EXPECT_EQ(tags::findAbstractTagByName(*app.database(), QStringLiteral("Intervals")).value().color, "0xff2196f3");
}

// A tag type made again under a name a custom type already has recolours that type: the store
// keeps one type of that name, now in the form's colour.
TEST_P(SettingsTagsJourney, ATagTypeMadeAgainUnderItsNameTakesTheNewColour) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  tags::AbstractTag red;
  red.id = QStringLiteral("custom_Hills");
  red.tagTypeCode = QStringLiteral("Hills");
  red.customName = QStringLiteral("Hills");
  red.integration = QStringLiteral("vadavuv");
  red.color = QStringLiteral("0xffff0000");
  tags::insertAbstractTag(*app.database(), red);
  auto* page = goToSettingsTags(app);
  ASSERT_TRUE(page);
  const auto fill = [&](QWidget* within) {
    auto* form = app.first<tags::AddTagView>(within);
    ASSERT_TRUE(form);
    ASSERT_TRUE(app.type(form->nameField(), "Hills"));
    ASSERT_TRUE(app.click("tagFormSave", form));
  };
  if (page->isWideLayout()) {
    ASSERT_TRUE(app.click("addTagButton", page));
    ASSERT_TRUE(app.waitFor([&] { return app.first<tags::AddTagView>(app.find("tagFormPanel")) != nullptr; }));
    fill(app.find("tagFormPanel"));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("addTagButton", page)); },
                              [&](QWidget* sheet) { fill(sheet); }));
  }
  const auto hills = [&] {
    QStringList colours;
    for (const auto& type : tags::getAbstractTags(*app.database()))
      if (type.customName == QLatin1String("Hills")) colours << type.color;
    return colours;
  };
  EXPECT_TRUE(app.waitFor([&] { return hills() == QStringList{QStringLiteral("0xff2196f3")}; }))
      << "the store holds Hills as " << hills().join(QStringLiteral(", ")).toStdString();
}

// The form opens with its name field taking the keys: what is typed straight away stays there
// and is the name stored.
TEST_P(SettingsTagsJourney, TheNameFieldTakesTheKeysAsTheFormOpens) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToSettingsTags(app);
  ASSERT_TRUE(page);
  const auto typeAtOnce = [&](QWidget* within) {
    auto* form = app.first<tags::AddTagView>(within);
    ASSERT_TRUE(form);
    app.settle();
    ASSERT_TRUE(app.typeHere("Hills"));
    app.settle();
    app.fireTimers();
    app.settle();
    EXPECT_EQ(form->nameField()->text(), "Hills") << "the typed name went elsewhere or was lost";
    ASSERT_TRUE(app.click("tagFormSave", form));
  };
  if (page->isWideLayout()) {
    ASSERT_TRUE(app.click("addTagButton", page));
    ASSERT_TRUE(app.waitFor([&] { return app.first<tags::AddTagView>(app.find("tagFormPanel")) != nullptr; }));
    typeAtOnce(app.find("tagFormPanel"));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("addTagButton", page)); },
                              [&](QWidget* sheet) { typeAtOnce(sheet); }));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedType(app, "custom_Hills"); }));
}

// The list takes the page's height: a few types are all in view at once, not one tile in a
// strip that scrolls, also when they come after the page was made.
TEST_P(SettingsTagsJourney, TheListShowsEveryTypeOfAFewAtOnce) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToSettingsTags(app);
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitForWidget("No tags yet", page));
  // Made while the page shows, as a sync or the assistant makes them.
  const QStringList names{"Hills", "Tempo", "Recovery", "Race", "Sick"};
  for (const QString& name : names) {
    tags::AbstractTag type;
    type.id = QStringLiteral("custom_") + name;
    type.tagTypeCode = name;
    type.customName = name;
    type.integration = QStringLiteral("vadavuv");
    type.color = QStringLiteral("0xff2196f3");
    tags::insertAbstractTag(*app.database(), type);
  }
  ASSERT_TRUE(app.waitFor([&] { return app.findAll("tagTypeTile", page).size() == names.size(); }));
  app.settle();
  auto* list = app.find("tagList", page);
  ASSERT_TRUE(list);
  auto* scroll = list->findChild<QScrollArea*>();
  ASSERT_TRUE(scroll);
  const QRect view = scroll->viewport()->rect();
  for (const QString& name : names) {
    QWidget* title = app.find(name, list);
    ASSERT_TRUE(title) << name.toStdString();
    const QRect at(title->mapTo(scroll->viewport(), QPoint(0, 0)), title->size());
    EXPECT_TRUE(view.contains(at)) << name.toStdString() << " is outside the list's view " << view.height()
                                   << " px high";
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SettingsTagsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
