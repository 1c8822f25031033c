// The one buffer that receives every sector the tool reads: the
// identification reads and all cuts. Each read fills it from its first byte.
#pragma once

inline constexpr int STAGING_BUFFER_SIZE = 0x50000;  // 327,680 bytes

extern unsigned char stagingBuffer[STAGING_BUFFER_SIZE];
