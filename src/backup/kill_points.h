#pragma once

#include <QString>

namespace vadavuv::backup {

// The places where a backup, a restore or a storage switch can be cut by a kill. A crash test
// starts the real program with VADAVUV_KILL_AT=<name> (or <name>#<n> for its n-th pass) and
// VADAVUV_TEST=1; the process then ends there at once, as a kill would end it. Otherwise nothing.
void passKillPoint(const QString& name);

}  // namespace vadavuv::backup
