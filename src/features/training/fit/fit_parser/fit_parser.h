#pragma once

#include "features/training/model/session_device.h"
#include "features/training/model/session_model.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vadavuv::fit {
class FitFile;
}

namespace vadavuv::training::fitparser {

struct FitParseOptions {
  std::optional<QString> idFromIntegration;
  std::optional<QString> integration;
  // The only parse under way (a file the user imports): a long file's records are then read, and
  // its laps filled, on a few threads side by side. A caller parsing files side by side leaves it.
  bool alone = false;
};

// One FIT activity (or workout) file as one session. nullopt for a file that is not an accepted
// FIT file (no file id, or a type other than activity and workout). Throws fit::FitError for
// bytes that do not decode and TrainingFileError for a file that decodes but cannot become a
// session ("no activity in file" when it has no session message).
std::optional<TrainingSession> parseFit(std::span<const std::uint8_t> bytes, const FitParseOptions& options = {});

bool isValidFile(std::optional<std::int64_t> fileType);
Device parseDevice(const fit::FitFile& file);
QString parseProductName(std::int64_t product, std::optional<std::int64_t> manufacturer);

// The session id from the file id; nullopt without file id message. Where the file lacks
// time_created, the first record's timestamp takes its place, and without any timestamp the
// file's SHA-256, so that two unrelated files never share an id.
std::optional<QString> createIdFromFileIdMessage(const fit::FitFile& file,
                                                 const std::vector<TrainingSubSession>& subSessions,
                                                 std::span<const std::uint8_t> bytes = {});

}  // namespace vadavuv::training::fitparser
