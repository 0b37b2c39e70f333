#pragma once
// Replacing a user's file so that a failure never leaves it half written:
// the bytes go to a temporary file in the same folder, which is flushed and
// then renamed over the target.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zemlix {

// True when the file now holds exactly the bytes. On failure the old file is
// as it was, no temporary file is left and error says why. A replaced file
// keeps its permissions.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string& error);

}  // namespace zemlix
