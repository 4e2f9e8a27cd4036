#pragma once

#include "features/training/model/session_device.h"
#include "features/training/model/session_model.h"

#include <QString>

#include <optional>

namespace vadavuv::training::tcxparser {

// Elements nested deeper than this are refused with a clear error; real TCX files nest about ten.
inline constexpr int kMaxXmlDepth = 128;

// One TCX file as one session with one sub-session. nullopt when the document is not a
// "TrainingCenterDatabase" with "Activities"; TrainingFileError for anything else that fails
// (malformed XML, DTDs and entity references, nesting past kMaxXmlDepth, bad times or numbers).
// The document is read in one streaming pass that keeps only what it maps. Laps are taken in
// start-time order. Speeds follow the stored units of every source: sub-session and session
// speeds and speed samples in km/h, lap speeds in m/s, paces in min/km.
std::optional<TrainingSession> parseTcx(const QString& text);

// What the device is built from: the texts of the Creator's Name and UnitId and of the
// Author's Name, nullopt where the file lacks them.
struct TcxDeviceTexts {
  std::optional<QString> creatorName;
  std::optional<QString> creatorUnitId;
  std::optional<QString> authorName;
};

Device parseDevice(const TcxDeviceTexts& texts);
QString parseManufacturer(const QString& authorName, const QString& productName);

}  // namespace vadavuv::training::tcxparser
