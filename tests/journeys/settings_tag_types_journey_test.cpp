// Settings › Tags: a tag type's tile opens its form in edit mode (beside the list on a wide
// window, in a sheet on a narrow one); Update renames the same stored type, its tags keep
// pointing to it. A tile's Delete asks first, naming what goes with the type, and then removes
// the type, its tags and its template tags from the store.
#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "features/settings_pages/settings_tags_page.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/screens/add_tag_view.h"
#include "features/tags/template_tags.h"
#include "journeys/settings_tags_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

class SettingsTagTypesJourney : public ::testing::TestWithParam<QSize> {};

std::optional<tags::AbstractTag> storedTagType(JourneyDriver& app, const QString& id) {
  for (const auto& type : tags::getAbstractTags(*app.database()))
    if (type.id == id) return type;
  return std::nullopt;
}

std::size_t tagsOfType(JourneyDriver& app, const QString& id) {
  std::size_t n = 0;
  for (const auto& typed : tags::getAllTypedTags(*app.database())) n += typed.tag.abstractTagId == id;
  return n;
}

TEST_P(SettingsTagTypesJourney, ATagTypeIsRenamedInPlaceAndDeletedWithWhatUsesIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto& db = *app.database();
  // Two types as the tag form stores them; the second on a day and on a template.
  for (const QString& name : {QStringLiteral("Intervals"), QStringLiteral("Hills")}) {
    tags::AbstractTag type;
    type.id = QStringLiteral("custom_") + name;
    type.tagTypeCode = name;
    type.customName = name;
    type.integration = QStringLiteral("vadavuv");
    type.color = QStringLiteral("#ff2196f3");
    tags::insertAbstractTag(db, type);
  }
  for (const QString& type : {QStringLiteral("custom_Intervals"), QStringLiteral("custom_Hills")}) {
    tags::Tag tag;
    tag.id = QStringLiteral("tag-") + type;
    tag.abstractTagId = type;
    tag.startTime = tag.startDay = QDate::currentDate().startOfDay();
    tag.endTime = tag.endDay = QDate::currentDate().startOfDay();
    tag.integration = QStringLiteral("vadavuv");
    tags::insertTag(db, tag);
  }
  tags::addTemplateTag(db, QStringLiteral("tpl-hills"), QStringLiteral("custom_Hills"));
  auto* page = goToSettingsTags(app);
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.waitForWidget("Edit Intervals", page)) << "the list shows no tile for the type";

  // Edit: the form starts from the type; Update stores the new name under the same id.
  const auto rename = [&](QWidget* within) {
    auto* form = app.first<tags::AddTagView>(within);
    ASSERT_TRUE(form);
    EXPECT_TRUE(app.find("Edit Tag", within)) << "the form is not in edit mode";
    EXPECT_EQ(form->nameField()->text(), "Intervals");
    ASSERT_TRUE(app.type(form->nameField(), "Threshold Intervals"));
    ASSERT_TRUE(app.click("Update", form));
  };
  if (page->isWideLayout()) {
    ASSERT_TRUE(app.click("Edit Intervals", page));
    ASSERT_TRUE(app.waitFor([&] { return app.first<tags::AddTagView>(app.find("tagFormPanel")) != nullptr; }));
    rename(app.find("tagFormPanel"));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Edit Intervals", page)); }, [&](QWidget* sheet) { rename(sheet); }));
  }
  ASSERT_TRUE(app.waitFor([&] {
    const auto type = storedTagType(app, "custom_Intervals");
    return type && type->customName == std::optional<QString>("Threshold Intervals");
  })) << "Update did not rename the stored type";
  EXPECT_EQ(storedTagType(app, "custom_Intervals")->tagTypeCode, "Threshold Intervals");
  EXPECT_EQ(tags::getAbstractTags(db).size(), 2u) << "Update added a type";
  EXPECT_EQ(tagsOfType(app, "custom_Intervals"), 1u) << "the renamed type lost its tag";
  EXPECT_TRUE(app.waitForWidget("Edit Threshold Intervals", page)) << "the list does not show the new name";

  // Delete: the question names the tag and the template that go with it; Cancel keeps all.
  const auto deleteHills = [&](const char* answer) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Delete Hills", page)); },
                              [&](QWidget* dialog) {
                                EXPECT_TRUE(app.find("Delete \"Hills\"? It is removed from 1 tag and 1 template.", dialog))
                                    << "the question does not say what goes";
                                EXPECT_TRUE(app.click(answer, dialog));
                              }));
  };
  deleteHills("Cancel");
  app.settle();
  EXPECT_TRUE(storedTagType(app, "custom_Hills")) << "Cancel deleted the type";
  deleteHills("Delete");
  ASSERT_TRUE(app.waitFor([&] { return !storedTagType(app, "custom_Hills"); })) << "the type is still stored";
  EXPECT_EQ(tagsOfType(app, "custom_Hills"), 0u);
  EXPECT_TRUE(tags::getTemplateTagsWithAbstractTag(db, "tpl-hills").empty()) << "the template keeps the deleted type";
  EXPECT_EQ(tagsOfType(app, "custom_Intervals"), 1u) << "the other type's tag went too";
  EXPECT_TRUE(app.waitFor([&] { return app.find("Delete Hills", page) == nullptr; })) << "the list still shows the type";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SettingsTagTypesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
