#include "base/ProgramDirectory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace zemlix {

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::string();
    return WithSlash(exe.parent_path().string());
}

std::string ChooseProgramDirectory(const std::string& executableDirectory, const char* xdgConfigHome,
                                   const char* home) {
    if (!executableDirectory.empty() && ::access(executableDirectory.c_str(), W_OK) == 0)
        return WithSlash(executableDirectory);
    std::string base;
    if (xdgConfigHome && *xdgConfigHome == '/')
        base = xdgConfigHome;
    else if (home && *home)
        base = std::string(home) + "/.config";
    else
        return WithSlash(executableDirectory);
    const std::string dir = WithSlash(base) + "zemlix";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return WithSlash(dir);
}

std::string ProgramDirectory() {
    return ChooseProgramDirectory(ExecutableDirectory(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace zemlix
