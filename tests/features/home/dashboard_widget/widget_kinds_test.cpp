#include "features/home/dashboard_widget/widget_kinds.h"
#include "widget_spec/widget_enums.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

// The table is indexed by view: a row out of place, missing or without the parts its form
// names would give a kind another kind's controller or editor.
TEST(WidgetKinds, OneRowPerViewInItsOrderEachWithWhatItsFormNeeds) {
  const auto& kinds = widgetKinds();
  ASSERT_EQ(kinds.size(), static_cast<std::size_t>(ui::WidgetView::readiness) + 1);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const WidgetKindRow& kind = kinds[i];
    SCOPED_TRACE(kind.typeName);
    EXPECT_EQ(static_cast<std::size_t>(kind.view), i);
    EXPECT_EQ(&widgetKind(kind.view), &kind);
    EXPECT_FALSE(ui::enumTexts(kind.view).name(kind.view).isEmpty());
    EXPECT_EQ(kind.controller != nullptr, kind.canMakeController != nullptr);
    if (kind.editorForm == WidgetEditorForm::own) {
      EXPECT_NE(kind.editor, nullptr);
    }
    if (kind.editorForm == WidgetEditorForm::none) {
      EXPECT_EQ(kind.editor, nullptr);
    }
    // The phone's size switch steps to taller frames; a kind without it keeps one height.
    const auto& heights = kind.phoneFrame.heights;
    if (kind.phoneFrame.resizable) {
      EXPECT_LT(heights[0], heights[1]);
      EXPECT_LT(heights[1], heights[2]);
    } else {
      EXPECT_EQ(heights[0], heights[2]);
    }
    // An offered kind shows something of its own on the tile.
    if (kind.offered) {
      EXPECT_NE(kind.content, nullptr);
    }
  }
}

}  // namespace
}  // namespace vadavuv::home
