#pragma once
// The one limit on the paths the program keeps and passes on: at most 255
// bytes, as the preferences file and the recent-file list hold them.
#include <cstddef>
#include <string>

#include "base/PlatformServices.h"

namespace zemlix {

inline constexpr size_t kMaxPathLength = 255;

// A path the program may keep: at most 255 bytes.
bool PathFits(const std::string& path);

// Whether a path chosen in a file dialog may be used; reports 11311 when it
// may not.
bool AcceptChosenPath(PlatformServices& ui, const std::string& path);

}  // namespace zemlix
