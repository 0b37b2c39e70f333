#pragma once
// Where the program keeps ZEMLIX.ini (and where a COMn device entry may
// live). A program run from its build folder keeps them there, so each build
// has its own; an installed program, whoever runs it (root too), keeps them
// in $XDG_CONFIG_HOME/zemlix (default ~/.config/zemlix), never beside the
// binary, where no package owns them.
#include <string>

namespace zemlix {

// The directory of the running executable, with a trailing '/'; empty when
// it cannot be found.
std::string ExecutableDirectory();

// The choice itself: the executable's directory when it is the build folder
// `buildDirectory` and writable, else the configuration folder from the
// environment (null when a variable is unset), which is created when
// missing. Returns a path with a trailing '/'; without a configuration
// folder or home, the executable's directory.
std::string ChooseProgramDirectory(const std::string& executableDirectory, const std::string& buildDirectory,
                                   const char* xdgConfigHome, const char* home);

// ChooseProgramDirectory for this process, with the folder it was built in;
// the home is the password database's when HOME is unset.
std::string ProgramDirectory();

}  // namespace zemlix
