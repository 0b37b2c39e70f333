/*
 * Finds the executable through /proc/self/exe and picks the folder for the program's settings: the
 * executable's folder when it is the build folder and writable, otherwise an XDG configuration
 * folder, created when missing.
 */
#include "base/ProgramDirectory.h"

#include <pwd.h>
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

std::string ChooseProgramDirectory(const std::string& executableDirectory, const std::string& buildDirectory,
                                   const char* xdgConfigHome, const char* home) {
    std::error_code error;
    // equivalent with an error code returns false rather than throwing when either path does not
    // exist.
    if (!executableDirectory.empty() && !buildDirectory.empty() &&
        std::filesystem::equivalent(executableDirectory, buildDirectory, error) &&
        ::access(executableDirectory.c_str(), W_OK) == 0)
        return WithSlash(executableDirectory);
    std::string base;
    // XDG_CONFIG_HOME counts only when it is an absolute path; a relative or empty value falls
    // back to HOME/.config.
    if (xdgConfigHome && *xdgConfigHome == '/')
        base = xdgConfigHome;
    else if (home && *home)
        base = std::string(home) + "/.config";
    else
        return WithSlash(executableDirectory);
    const std::string dir = WithSlash(base) + "zemlix";
    std::filesystem::create_directories(dir, error);
    return WithSlash(dir);
}

std::string ProgramDirectory() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME, the password database entry of the real user supplies the home.
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return ChooseProgramDirectory(ExecutableDirectory(), ZEMLIX_BUILD_DIRECTORY, std::getenv("XDG_CONFIG_HOME"), home);
}

}  // namespace zemlix
