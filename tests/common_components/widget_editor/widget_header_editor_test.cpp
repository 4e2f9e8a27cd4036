#include "common_components/widget_editor/widget_header_editor.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <gtest/gtest.h>

#include <vector>

namespace vadavuv::ui::components {
namespace {

VadavuvWidgetSpecV2 chartSpec(bool hideHeader = false) {
  VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("w1");
  spec.title = QStringLiteral("Weekly distance");
  spec.layout.width = 8;
  spec.layout.height = 4;
  spec.layout.hideHeader = hideHeader;
  return spec;
}

struct Recorder {
  std::vector<VadavuvWidgetSpecV2> specs;
  WidgetHeaderEditor::OnWidgetChanged callback() {
    return [this](const VadavuvWidgetSpecV2& spec) { specs.push_back(spec); };
  }
};

TEST(WidgetHeaderEditorTest, ShowTitleTogglesHideHeaderAndTheTitleField) {
  Recorder recorder;
  WidgetHeaderEditor editor(chartSpec(), recorder.callback());
  ASSERT_TRUE(editor.showsTitleField());
  EXPECT_TRUE(editor.showTitleBox()->value());

  editor.showTitleBox()->toggle();  // untick
  ASSERT_EQ(recorder.specs.size(), 1u);
  EXPECT_TRUE(recorder.specs[0].layout.hideHeader);
  EXPECT_EQ(recorder.specs[0].layout.width, 8);  // the rest of the layout stays
  EXPECT_EQ(recorder.specs[0].title, QStringLiteral("Weekly distance"));
  EXPECT_FALSE(editor.showsTitleField());
  EXPECT_TRUE(editor.titleField()->parentWidget()->isHidden());

  editor.setWidget(recorder.specs[0]);  // the embedding editor passes its new document back
  editor.showTitleBox()->toggle();      // tick again
  ASSERT_EQ(recorder.specs.size(), 2u);
  EXPECT_FALSE(recorder.specs[1].layout.hideHeader);
  EXPECT_TRUE(editor.showsTitleField());
  EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Weekly distance"));
}

TEST(WidgetHeaderEditorTest, TitleIsSavedAsTypedEvenWhenEmpty) {
  for (const QString& typed : {QStringLiteral("  Load  "), QString()}) {
    Recorder recorder;
    WidgetHeaderEditor editor(chartSpec(), recorder.callback());
    // Saved as typed: no save icon to press.
    editor.titleField()->field()->setText(typed);
    EXPECT_TRUE(editor.titleField()->saveButton()->isHidden());
    ASSERT_EQ(recorder.specs.size(), 1u) << typed.toStdString();
    EXPECT_EQ(recorder.specs[0].title, typed);
    EXPECT_FALSE(recorder.specs[0].layout.hideHeader);
  }
}

TEST(WidgetHeaderEditorTest, AnOutsideChangeOfTheDocumentResetsTheFields) {
  Recorder recorder;
  WidgetHeaderEditor editor(chartSpec(), recorder.callback());
  VadavuvWidgetSpecV2 hidden = chartSpec(true);
  hidden.title = QStringLiteral("Renamed by the assistant");
  editor.setWidget(hidden);
  EXPECT_FALSE(editor.showsTitleField());
  EXPECT_FALSE(editor.showTitleBox()->value());

  editor.setWidget(chartSpec());
  EXPECT_TRUE(editor.showsTitleField());
  EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Weekly distance"));
  EXPECT_TRUE(recorder.specs.empty());  // handing over a document reports nothing back
}

}  // namespace
}  // namespace vadavuv::ui::components
