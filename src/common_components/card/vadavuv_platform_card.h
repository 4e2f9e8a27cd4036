#pragma once

#include "vadavuv_ui_library/card/vadavuv_card.h"

namespace vadavuv::ui::components {

// The application's card wrapper: always a VadavuvCard, never selected, no inner padding
// unless given.
class VadavuvPlatformCard : public ui::VadavuvCard {
  Q_OBJECT

 public:
  explicit VadavuvPlatformCard(QWidget* child, int padding = 0, int margin = 0,
                               bool hoverHighlight = false, QWidget* parent = nullptr);
};

}  // namespace vadavuv::ui::components
