/*
 * Drives WidgetHeaderEditor through its child controls, which are looked up by object name, and
 * checks the specs it reports. An edit in a control travels outwards through the callback given at
 * construction, and Recorder keeps each reported spec in order so that a test can check both the
 * number of reports and their content. In the other direction setWidget hands a document in, which
 * resets the controls without a report.
 */
#include "common_components/widget_editor/widget_header_editor.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vadavuv::ui::components {
namespace {

VadavuvWidgetSpecV2 headerChartSpec(bool hideHeader = false) {
  VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("w1");
  spec.title = QStringLiteral("Weekly distance");
  spec.layout.width = 8;
  spec.layout.height = 4;
  spec.layout.hideHeader = hideHeader;
  return spec;
}

// The callback captures this, so a Recorder has to outlive the editor that holds it; the tests
// declare it first, which makes it the last of the two to be destroyed.
struct Recorder {
  std::vector<VadavuvWidgetSpecV2> specs;
  WidgetHeaderEditor::OnWidgetChanged callback() {
    return [this](const VadavuvWidgetSpecV2& spec) { specs.push_back(spec); };
  }
};

// Throws when the child is absent, so callers can dereference the result directly.
ui::VadavuvTextFieldWithSave* title(const WidgetHeaderEditor& editor) {
  auto* field = editor.findChild<ui::VadavuvTextFieldWithSave*>("widgetTitleField");
  if (!field) throw std::runtime_error("no title field");
  return field;
}
ui::VadavuvCheckbox* showTitle(const WidgetHeaderEditor& editor) {
  auto* box = editor.findChild<ui::VadavuvCheckbox*>("widgetShowTitle");
  if (!box) throw std::runtime_error("no Show title box");
  return box;
}
// The editor is never shown here, so isVisible() would be false throughout; isVisibleTo asks
// whether the field would appear if the editor did.
bool titleShown(const WidgetHeaderEditor& editor) { return title(editor)->isVisibleTo(&editor); }

TEST(WidgetHeaderEditorTest, ShowTitleTogglesHideHeaderAndTheTitleField) {
  Recorder recorder;
  WidgetHeaderEditor editor(headerChartSpec(), recorder.callback());
  ASSERT_TRUE(titleShown(editor));
  EXPECT_TRUE(showTitle(editor)->value());

  showTitle(editor)->toggle();  // untick
  ASSERT_EQ(recorder.specs.size(), 1u);
  EXPECT_TRUE(recorder.specs[0].layout.hideHeader);
  EXPECT_EQ(recorder.specs[0].layout.width, 8);  // the rest of the layout stays
  EXPECT_EQ(recorder.specs[0].title, QStringLiteral("Weekly distance"));
  EXPECT_FALSE(titleShown(editor));
  // The field's parent is hidden as well, not just the field inside it.
  EXPECT_TRUE(title(editor)->parentWidget()->isHidden());

  editor.setWidget(recorder.specs[0]);  // the embedding editor passes its new document back
  showTitle(editor)->toggle();      // tick again
  ASSERT_EQ(recorder.specs.size(), 2u);
  EXPECT_FALSE(recorder.specs[1].layout.hideHeader);
  EXPECT_TRUE(titleShown(editor));
  EXPECT_EQ(title(editor)->text(), QStringLiteral("Weekly distance"));
}

TEST(WidgetHeaderEditorTest, TitleIsSavedAsTypedEvenWhenEmpty) {
  // Surrounding spaces must survive untrimmed, and clearing the title must not be taken as a wish
  // to hide the header.
  for (const QString& typed : {QStringLiteral("  Load  "), QString()}) {
    Recorder recorder;
    WidgetHeaderEditor editor(headerChartSpec(), recorder.callback());
    // Saved as typed: no save icon to press.
    title(editor)->field()->setText(typed);
    EXPECT_TRUE(title(editor)->saveButton()->isHidden());
    ASSERT_EQ(recorder.specs.size(), 1u) << typed.toStdString();
    EXPECT_EQ(recorder.specs[0].title, typed);
    EXPECT_FALSE(recorder.specs[0].layout.hideHeader);
  }
}

TEST(WidgetHeaderEditorTest, AnOutsideChangeOfTheDocumentResetsTheFields) {
  Recorder recorder;
  WidgetHeaderEditor editor(headerChartSpec(), recorder.callback());
  VadavuvWidgetSpecV2 hidden = headerChartSpec(true);
  hidden.title = QStringLiteral("Renamed by the assistant");
  editor.setWidget(hidden);
  EXPECT_FALSE(titleShown(editor));
  EXPECT_FALSE(showTitle(editor)->value());

  editor.setWidget(headerChartSpec());
  EXPECT_TRUE(titleShown(editor));
  EXPECT_EQ(title(editor)->text(), QStringLiteral("Weekly distance"));
  EXPECT_TRUE(recorder.specs.empty());  // handing over a document reports nothing back
}

}  // namespace
}  // namespace vadavuv::ui::components
