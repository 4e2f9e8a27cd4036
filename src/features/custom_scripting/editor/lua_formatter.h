#pragma once

#include <QString>

namespace vadavuv::custom_scripting {

// Re-indents Lua text by its blocks, two blanks a level, over its tokens (strings, comments and
// long brackets are kept as they are). Trailing blanks go. Throws std::invalid_argument naming
// the line of a block that does not close or closes too often.
QString formatLuaCode(const QString& text);

}  // namespace vadavuv::custom_scripting
