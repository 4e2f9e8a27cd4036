#pragma once

#include <QString>
#include <QVariant>

namespace vadavuv::ui::components {

enum class TimeUnit { hours, minutes, seconds };
enum class DataOrientation { horizontal, vertical };
enum class SortOrder { ascending, descending };
enum class MetricDisplayMode { compact, detailed, wrapped };

// The application's value text by metric key (the simple graph's axes and trackball). Unlike the
// kit's formatter it looks whole two-part keys up ("sleep.duration"), keeps distances as plain
// numbers and gives small fractions four decimals. Never throws: a value of the wrong kind gives
// its plain text.
QString attemptToFormatVariableData(const QString& key, const QVariant& value);

// The clock time of an offset from midnight, "HH:mm"; a day or more wraps around.
QString formatTimeOfDay(double value, TimeUnit unit);

// "Oura" for "oura" and the like; an unknown name as it is.
QString getIntegrationDisplayName(const QString& integration);

}  // namespace vadavuv::ui::components
