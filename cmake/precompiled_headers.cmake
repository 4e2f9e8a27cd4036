# Qt, the standard library and JSON are parsed once for the whole build: one precompiled header,
# reused by every library, test program and benchmark. Without it a 2-core machine spends most of a
# clean build re-reading the same Qt headers. Turn it off with -DVADAVUV_PCH=OFF to check that every
# file still includes what it uses.
option(VADAVUV_PCH "Precompile the common Qt and standard headers" ON)

if(VADAVUV_PCH)
  add_library(vadavuv_pch STATIC "${CMAKE_CURRENT_LIST_DIR}/precompiled_anchor.cpp")
  target_link_libraries(vadavuv_pch PRIVATE vadavuv_thirdparty vadavuv_warnings)
  target_precompile_headers(vadavuv_pch PRIVATE
    <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <utility> <variant> <vector>
    <nlohmann/json.hpp>
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QHash>
    <QtCore/QList> <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList>
    <QtCore/QTimer> <QtCore/QVariant>
    <QtGui/QColor> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPainterPath>
    <QtWidgets/QHBoxLayout> <QtWidgets/QLabel> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
endif()

# Gives a target the shared precompiled header; its compile flags match the header's (same
# third-party interface, same warnings), which reuse needs.
function(vadavuv_use_pch target)
  if(VADAVUV_PCH)
    target_precompile_headers(${target} REUSE_FROM vadavuv_pch)
  endif()
endfunction()
