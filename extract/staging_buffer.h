// The size of d88cut's one buffer, which receives every sector it reads: the
// identification reads and all cuts. Each read fills it from its first byte.
#pragma once

inline constexpr int STAGING_BUFFER_SIZE = 0x50000;  // 327,680 bytes
