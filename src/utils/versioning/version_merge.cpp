/*
 * Tells whether a local record outranks its cloud copy; equal updatedAt values settle it as false
 * without consulting createdAt.
 */
#include "utils/versioning/version_merge.h"

namespace vadavuv {

bool isLocalVersionNewerThanCloud(const Versionable& local, const Versionable& cloud) {
  const auto lu = local.updatedAt();
  const auto cu = cloud.updatedAt();
  if (lu && cu) return lu->isAfter(*cu);
  const auto lc = local.createdAt();
  const auto cc = cloud.createdAt();
  if (lc && cc) return lc->isAfter(*cc);
  return false;
}

}  // namespace vadavuv
