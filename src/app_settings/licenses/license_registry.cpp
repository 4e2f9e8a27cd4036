/*
 * Keeps the licence notices as a table built into the program and writes them to a text file on
 * request. licenseEntries gives the table, licensesExportText lays out a list of entries as plain
 * text, and exportLicensesToFile ties a folder picker, that text and the file writer together. The
 * last two work on whatever list they are passed; the built-in table is only the default for the
 * export.
 */
#include "app_settings/licenses/license_registry.h"

#include <QDir>
#include "utils/stored_file_writer.h"

#include <stdexcept>

namespace vadavuv::licenses {
namespace {

// Shared by each entry under the MIT License, so an edit here changes the notice of all of them.
// The compiler joins the pieces with nothing between them, which is why each piece but the last
// ends in a space.
const QString kMitSummary = QStringLiteral(
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
    "documentation files, to deal in the Software without restriction, including the rights to use, copy, modify, "
    "merge, publish, distribute, sublicense and/or sell copies of the Software, provided that the above copyright "
    "notice and this permission notice are included in all copies or substantial portions of the Software.");
const QString kMitWarranty = QStringLiteral(
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED. IN NO EVENT SHALL THE "
    "AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY ARISING FROM THE SOFTWARE OR "
    "ITS USE.");
const QString kBsd3Summary = QStringLiteral(
    "Redistribution and use in source and binary forms, with or without modification, are permitted provided that "
    "source redistributions retain the copyright notice, this list of conditions and the disclaimer; binary "
    "redistributions reproduce them in the documentation or other materials; and neither the names of the copyright "
    "holders nor of the contributors are used to endorse or promote derived products without prior written "
    "permission.");
const QString kBsdWarranty = QStringLiteral(
    "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY EXPRESS OR IMPLIED "
    "WARRANTIES ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDERS OR CONTRIBUTORS BE LIABLE FOR ANY DAMAGES "
    "ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE.");

}  // namespace

// The reference stays valid until the program shuts down, so callers may keep it. Call this only
// once main is running: the table copies the shared texts above, which another file's static
// initialiser could find not yet constructed.
const std::vector<LicenseEntry>& licenseEntries() {
  static const std::vector<LicenseEntry> entries = {
      {{QStringLiteral("Qt")},
       {QStringLiteral("GNU Lesser General Public License, version 3 (LGPL-3.0)"),
        QStringLiteral("Copyright (C) The Qt Company Ltd. and other contributors."),
        QStringLiteral("Qt is used under the terms of the LGPL-3.0: the application links the Qt libraries "
                       "dynamically, and you may replace them with a modified version of your own. The Qt "
                       "source code is available from https://download.qt.io/."),
        QStringLiteral("Full text: https://www.gnu.org/licenses/lgpl-3.0.html")}},
      {{QStringLiteral("QCustomPlot")},
       {QStringLiteral("GNU General Public License, version 3 (GPL-3.0)"),
        QStringLiteral("Copyright (C) Emanuel Eichhammer."),
        QStringLiteral("This program is free software: you can redistribute it and/or modify it under the terms of "
                       "the GNU General Public License as published by the Free Software Foundation, either "
                       "version 3 of the License, or (at your option) any later version. It is distributed "
                       "WITHOUT ANY WARRANTY."),
        QStringLiteral("Full text: https://www.gnu.org/licenses/gpl-3.0.html")}},
      {{QStringLiteral("SQLite")},
       {QStringLiteral("Public domain"),
        QStringLiteral("The author disclaims copyright to this source code. In place of a legal notice, here is a "
                       "blessing: May you do good and not evil. May you find forgiveness for yourself and forgive "
                       "others. May you share freely, never taking more than you give.")}},
      {{QStringLiteral("DuckDB")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (c) Stichting DuckDB Foundation."), kMitSummary,
        kMitWarranty}},
      {{QStringLiteral("nlohmann json")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (c) Niels Lohmann."), kMitSummary, kMitWarranty}},
      {{QStringLiteral("libzip")},
       {QStringLiteral("BSD 3-Clause License"), QStringLiteral("Copyright (C) Dieter Baron and Thomas Klausner."),
        kBsd3Summary, kBsdWarranty}},
      {{QStringLiteral("GeographicLib")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (c) Charles Karney."), kMitSummary, kMitWarranty}},
      {{QStringLiteral("Lua")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (C) Lua.org, PUC-Rio."), kMitSummary, kMitWarranty}},
      {{QStringLiteral("cpp-httplib")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (c) Yuji Hirose."), kMitSummary, kMitWarranty}},
      {{QStringLiteral("mimalloc")},
       {QStringLiteral("MIT License"), QStringLiteral("Copyright (c) Microsoft Corporation, Daan Leijen."), kMitSummary,
        kMitWarranty}},
      {{QStringLiteral("libuuid")},
       {QStringLiteral("BSD 3-Clause License"), QStringLiteral("Copyright (C) Theodore Ts'o."), kBsd3Summary,
        kBsdWarranty}},
      {{QStringLiteral("Inter"), QStringLiteral("JetBrains Mono")},
       {QStringLiteral("SIL Open Font License, version 1.1 (OFL-1.1)"),
        QStringLiteral("Copyright (c) The Inter Project Authors. Copyright (c) The JetBrains Mono Project Authors."),
        QStringLiteral("The fonts may be used, studied, modified and redistributed freely, bundled with any "
                       "software, as long as they are not sold by themselves. Modified versions must not use the "
                       "Reserved Font Names and must stay under this licence."),
        QStringLiteral("Full text: https://openfontlicense.org")}},
      {{QStringLiteral("Lucide")},
       {QStringLiteral("ISC License"),
        QStringLiteral("Copyright (c) for portions of Lucide are held by Cole Bemis as part of Feather (MIT). All "
                       "other copyright (c) for Lucide are held by Lucide Contributors."),
        QStringLiteral("Permission to use, copy, modify, and/or distribute this software for any purpose with or "
                       "without fee is hereby granted, provided that the above copyright notice and this "
                       "permission notice appear in all copies."),
        QStringLiteral("THE SOFTWARE IS PROVIDED \"AS IS\" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO "
                       "THIS SOFTWARE.")}},
  };
  return entries;
}

// Appends one block per entry, so an empty list gives an empty text. The entry with two fonts
// starts with "Package: Inter, JetBrains Mono".
QString licensesExportText(const std::vector<LicenseEntry>& entries) {
  // The width counts characters, not bytes: this one takes three bytes in UTF-8, so the rule fills
  // 120 bytes of the file.
  const QString singleRule(40, QChar(0x2500));
  const QString doubleRule(80, QChar(0x2550));
  QString text;
  for (const LicenseEntry& entry : entries) {
    text += QStringLiteral("Package: ") + entry.packages.join(QStringLiteral(", ")) + QLatin1Char('\n');
    text += singleRule + QLatin1Char('\n');
    // The join puts line breaks only between paragraphs, so the one added here ends the last
    // paragraph.
    text += entry.paragraphs.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // The paragraphs have already ended their line, so the leading break yields the empty line
    // above the rule.
    text += QLatin1Char('\n') + doubleRule + QLatin1Char('\n');
    // Added after the last entry too, so a non-empty text ends with an empty line.
    text += QLatin1Char('\n');
  }
  return text;
}

// An absent result means only that no folder was chosen. A failed write comes back from the writer
// as a value and is turned into an exception here, so callers must be ready to catch it.
std::optional<QString> exportLicensesToFile(const FolderPicker& picker, const std::vector<LicenseEntry>& entries) {
  // Calling an empty std::function throws, so a missing picker is treated like a cancelled one.
  const std::optional<QString> folder = picker ? picker() : std::nullopt;
  // An empty path has to stop here as well: QDir would take it as the current directory and the
  // file would land there.
  if (!folder || folder->isEmpty()) return std::nullopt;
  // Only joins the names, adding a separator where needed: "/home/docs" becomes
  // "/home/docs/licenses.txt". Whether the folder exists is not checked at this point.
  const QString path = QDir(*folder).filePath(QStringLiteral("licenses.txt"));
  // Written whole through a temporary file, so a failed write leaves an earlier export intact.
  if (const auto written = writeStoredFile(path, licensesExportText(entries).toUtf8()); written.isFailure())
    throw std::runtime_error(("Cannot write " + path + ": " + written.error()).toStdString());
  return path;
}

}  // namespace vadavuv::licenses
