/*
 * Names the roles by which dialog buttons choose their look.
 */
#pragma once

namespace vadavuv::ui {

enum class VadavuvDialogActionStyle { cancel, primary, destructive };

}  // namespace vadavuv::ui
