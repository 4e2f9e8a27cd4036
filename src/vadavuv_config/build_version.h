#pragma once

#include <QString>

namespace vadavuv {

// The version this build was made as: the project version of the build files, such as "0.1.0".
QString buildVersion();

}  // namespace vadavuv
