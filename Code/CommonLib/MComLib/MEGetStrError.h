#pragma once
// Fixed English texts of the Winsock error numbers, for the socket layer's error records.

// The text of a Winsock error number; a number without a text gives "Unknown socket error: %d",
// in one process-wide buffer that the next such number overwrites.
const char* MEGetStrError(int error);
