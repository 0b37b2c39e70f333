#pragma once
// Files the user names: reading one, and saying in the program's language
// why one could not be read or written.
#include <string>

namespace zemlix {

// The error of a path that names something other than a regular file (a
// FIFO, a device, a socket); beside the errno values.
inline constexpr int kNotRegularFile = 0x10000;

// Opens a regular file for reading. A FIFO would block the open until a
// writer comes and a device never ends, so the open does not block and
// anything but a regular file is refused (`error` kNotRegularFile, or
// EISDIR for a folder). -1 with `error` set on failure.
int OpenRegularFile(const std::string& path, int& error);

// Reads at most `limit` bytes of the regular file `path` into `bytes`.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, int& error);

// Why a file operation failed, in Czech: `error` an errno value or
// kNotRegularFile.
std::string FileErrorReason(int error);

// "PATH: reason".
std::string DescribeFileError(const std::string& path, int error);

}  // namespace zemlix
