/*
 * Hands the given padding, margin and hover flag to the base card through its setters and switches
 * selection off.
 */
#include "common_components/card/vadavuv_platform_card.h"

namespace vadavuv::ui::components {

VadavuvPlatformCard::VadavuvPlatformCard(QWidget* child, int padding, int margin,
                                         bool hoverHighlight, QWidget* parent)
    : ui::VadavuvCard(child, parent) {
  setPadding(padding);
  setMargin(margin);
  setHoverHighlight(hoverHighlight);
  setSelected(false);
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_platform_card.cpp"
