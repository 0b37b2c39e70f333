#pragma once
// Where the program keeps ZEMLIX.ini (and where a COMn device entry may
// live): the directory of the executable, or, when that is not writable,
// $XDG_CONFIG_HOME/zemlix (default ~/.config/zemlix).
#include <string>

namespace zemlix {

// The directory of the running executable, with a trailing '/'; empty when
// it cannot be found.
std::string ExecutableDirectory();

// The choice itself, from the executable's directory and the environment
// (null when a variable is unset). Returns a path with a trailing '/'; the
// fallback directory is created when missing.
std::string ChooseProgramDirectory(const std::string& executableDirectory, const char* xdgConfigHome,
                                   const char* home);

// ChooseProgramDirectory for this process.
std::string ProgramDirectory();

}  // namespace zemlix
