/*
 * Defines the buffer with static storage, so it starts zeroed and takes no stack.
 */
#include "extract/staging_buffer.h"

unsigned char stagingBuffer[STAGING_BUFFER_SIZE];
