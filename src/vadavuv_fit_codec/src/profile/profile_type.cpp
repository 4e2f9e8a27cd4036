#include "vadavuv_fit_codec/src/profile/profile_type.h"

#include <string_view>

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

namespace {

template <class E>
struct Row {
  std::int64_t number;
  E value;
  std::string_view name;
};

constexpr Row<Manufacturer> kManufacturers[] = {
    {1, Manufacturer::garmin, "garmin"},
    {2, Manufacturer::garminFr405Antfs, "garminFr405Antfs"},
    {13, Manufacturer::dynastreamOem, "dynastreamOem"},
    {15, Manufacturer::dynastream, "dynastream"},
    {89, Manufacturer::tacx, "tacx"},
    {123, Manufacturer::polarElectro, "polarElectro"},
    {255, Manufacturer::development, "development"},
    {263, Manufacturer::faveroElectronics, "faveroElectronics"},
    {294, Manufacturer::coros, "coros"},
    {332, Manufacturer::ravemen, "ravemen"},
    {5759, Manufacturer::actigraphcorp, "actigraphcorp"},
};

constexpr Row<GarminProduct> kGarminProducts[] = {
    {1, GarminProduct::hrm1, "hrm1"},
    {8, GarminProduct::hrmRunSingleByteProductId, "hrmRunSingleByteProductId"},
    {255, GarminProduct::oHR, "oHR"},
    {1036, GarminProduct::edge500, "edge500"},
    {2697, GarminProduct::fenix5, "fenix5"},
    {3113, GarminProduct::fr945, "fr945"},
    {3121, GarminProduct::edge530, "edge530"},
    {4024, GarminProduct::fr955, "fr955"},
    {4315, GarminProduct::fr965, "fr965"},
    {65531, GarminProduct::connectiqSimulator, "connectiqSimulator"},
    {65532, GarminProduct::androidAntplusPlugin, "androidAntplusPlugin"},
    {65534, GarminProduct::connect, "connect"},
};

constexpr Row<FileType> kFileTypes[] = {
    {1, FileType::device, "device"},
    {2, FileType::settings, "settings"},
    {3, FileType::sport, "sport"},
    {4, FileType::activity, "activity"},
    {5, FileType::workout, "workout"},
    {6, FileType::course, "course"},
    {7, FileType::schedules, "schedules"},
    {9, FileType::weight, "weight"},
    {10, FileType::totals, "totals"},
    {11, FileType::goals, "goals"},
    {14, FileType::bloodPressure, "bloodPressure"},
    {15, FileType::monitoringA, "monitoringA"},
    {20, FileType::activitySummary, "activitySummary"},
    {28, FileType::monitoringDaily, "monitoringDaily"},
    {32, FileType::monitoringB, "monitoringB"},
    {34, FileType::segment, "segment"},
    {35, FileType::segmentList, "segmentList"},
    {40, FileType::exdConfiguration, "exdConfiguration"},
    {247, FileType::mfgRangeMin, "mfgRangeMin"},
    {254, FileType::mfgRangeMax, "mfgRangeMax"},
};

template <class E, std::size_t N>
const Row<E>* byNumber(const Row<E> (&rows)[N], std::int64_t number) {
  for (const auto& r : rows) {
    if (r.number == number) return &r;
  }
  return nullptr;
}

template <class E, std::size_t N>
const Row<E>* byValue(const Row<E> (&rows)[N], E value) {
  for (const auto& r : rows) {
    if (r.value == value) return &r;
  }
  return nullptr;
}

}  // namespace

Manufacturer ManufacturerExt::fromValue(std::int64_t number) {
  const auto* r = byNumber(kManufacturers, number);
  return r ? r->value : Manufacturer::unknown;
}
std::int64_t ManufacturerExt::number(Manufacturer value) {
  const auto* r = byValue(kManufacturers, value);
  return r ? r->number : -1;
}
std::string ManufacturerExt::name(Manufacturer value) {
  const auto* r = byValue(kManufacturers, value);
  return r ? std::string(r->name) : "unknown";
}

GarminProduct GarminProductExt::fromValue(std::int64_t number) {
  const auto* r = byNumber(kGarminProducts, number);
  return r ? r->value : GarminProduct::unknown;
}
std::int64_t GarminProductExt::number(GarminProduct value) {
  const auto* r = byValue(kGarminProducts, value);
  return r ? r->number : -1;
}
std::string GarminProductExt::name(GarminProduct value) {
  const auto* r = byValue(kGarminProducts, value);
  return r ? std::string(r->name) : "unknown";
}

FileType FileTypeExt::fromValue(std::int64_t number) {
  const auto* r = byNumber(kFileTypes, number);
  if (!r) throw FitError(FitErrorKind::argument, "Invalid argument(s): " + std::to_string(number));
  return r->value;
}
std::int64_t FileTypeExt::number(FileType value) { return byValue(kFileTypes, value)->number; }
std::string FileTypeExt::name(FileType value) { return std::string(byValue(kFileTypes, value)->name); }

}  // namespace vadavuv::fit
