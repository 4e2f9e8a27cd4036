#include "vadavuv_config/build_version.h"

// The build files define it for this file alone, so a new version recompiles one file.
#ifndef VADAVUV_VERSION
#error "VADAVUV_VERSION must be defined by the build"
#endif

namespace vadavuv {

QString buildVersion() { return QStringLiteral(VADAVUV_VERSION); }

}  // namespace vadavuv
