#pragma once

#include <cstdint>
#include <string>

namespace vadavuv::fit {

// Makers of FIT devices (profile type manufacturer). Only the values the system names are
// listed; any other number reads as `unknown` so that a new maker never fails an import.
enum class Manufacturer {
  unknown,
  garmin,
  garminFr405Antfs,
  dynastreamOem,
  dynastream,
  tacx,
  polarElectro,
  development,
  faveroElectronics,
  coros,
  ravemen,
  actigraphcorp,
};

// Garmin products (profile type garmin_product); unlisted numbers read as `unknown`.
enum class GarminProduct {
  unknown,
  hrm1,
  hrmRunSingleByteProductId,
  oHR,
  edge500,
  fenix5,
  fr945,
  edge530,
  fr955,
  fr965,
  connectiqSimulator,
  androidAntplusPlugin,
  connect,
};

// FIT file types (profile type file), complete.
enum class FileType {
  device,
  settings,
  sport,
  activity,
  workout,
  course,
  schedules,
  weight,
  totals,
  goals,
  bloodPressure,
  monitoringA,
  activitySummary,
  monitoringDaily,
  monitoringB,
  segment,
  segmentList,
  exdConfiguration,
  mfgRangeMin,
  mfgRangeMax,
};

struct ManufacturerExt {
  static Manufacturer fromValue(std::int64_t number);
  // The profile number; nullopt-like -1 for unknown.
  static std::int64_t number(Manufacturer value);
  static std::string name(Manufacturer value);
  static std::string toString(Manufacturer value) { return "Manufacturer." + name(value); }
};

struct GarminProductExt {
  static GarminProduct fromValue(std::int64_t number);
  static std::int64_t number(GarminProduct value);
  static std::string name(GarminProduct value);
  static std::string toString(GarminProduct value) { return "GarminProduct." + name(value); }
};

struct FileTypeExt {
  // FitError(argument) carrying the number for a number the table does not hold.
  static FileType fromValue(std::int64_t number);
  static std::int64_t number(FileType value);
  static std::string name(FileType value);
  static std::string toString(FileType value) { return "FileType." + name(value); }
};

}  // namespace vadavuv::fit
