#pragma once

#include <QString>

namespace vadavuv::custom_scripting {

// The scripting help, in Lua.
QString customScriptHelpMarkdown();

}  // namespace vadavuv::custom_scripting
