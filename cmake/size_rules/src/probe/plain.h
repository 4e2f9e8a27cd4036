// Within every limit.
#pragma once

inline int plain() { return 1; }
