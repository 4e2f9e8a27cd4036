#pragma once

// Steps shared by journeys that bring in an account export through File › Import Account Export….

#include <gtest/gtest.h>

#include <QString>

#include "export_generator.h"

namespace vadavuv::test {

class JourneyDriver;

// File › Import Account Export…: Polar (or `provider`), all dates (or the form's own range when
// `allDates` is off), the archive (a zip, or a folder when the path is one) in the file picker,
// Start Import, and Close once it has ended; `report` is what the form said.
::testing::AssertionResult importAccountExport(JourneyDriver& app, const QString& archive, QString& report,
                                               bool allDates = true, const QString& provider = QStringLiteral("Polar"));

// bench::generateExports(<home>/exports, 1, years, firstYear, firstActivityMs): one session at
// `firstActivityMs` and the nights and days of `years` years from `firstYear`.
bench::GeneratedExports writeExport(JourneyDriver& app, int firstYear, std::int64_t firstActivityMs, int years = 1);

// The export: one session three days ago, inside the sessions explorer's default four weeks,
// and the nights and days of 2024.
bench::GeneratedExports writeSmallExport(JourneyDriver& app);

}  // namespace vadavuv::test
