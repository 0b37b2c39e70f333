/*
 * Enforces the 255-byte path limit; a chosen path over it is refused after text 11311 is shown.
 */
#include "base/PathRules.h"

#include "base/MessageText.h"

namespace zemlix {

bool PathFits(const std::string& path) { return path.size() <= kMaxPathLength; }

bool AcceptChosenPath(PlatformServices& ui, const std::string& path) {
    if (PathFits(path)) return true;
    ShowMessage(ui, kTextPathTooLong);
    return false;
}

}  // namespace zemlix
