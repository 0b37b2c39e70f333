#include "cli/Commands.h"

#include <cstdio>

#include "base/MessageText.h"
#include "base/UserFile.h"
#include "model/TemplateFile.h"

namespace zemlix {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "zemlix-cli: %s\n", message.c_str());
    return code;
}

int WriteOutcome(bool ok, const std::string& error, const std::string& warning) {
    if (!ok) return Fail(kExitFile, error);
    if (!warning.empty()) std::fprintf(stderr, "zemlix-cli: %s\n", warning.c_str());
    return kExitOk;
}

int LoadTemplateForCommand(TemplateStore& store, const std::string& path) {
    ResetNewTemplate(store.tmpl);
    store.currentFileName = path;
    store.modified = false;
    const LoadResult loaded = LoadTemplateFile(store, nullptr);
    switch (loaded.status) {
        case LoadStatus::Loaded:
            return kExitOk;
        case LoadStatus::CannotOpen:
            return Fail(kExitFile, std::string(MessageText(11300)) + " " + DescribeFileError(path, loaded.error));
        case LoadStatus::FormatRefused:
            break;
    }
    return Fail(kExitFormat, path + ": " + MessageText(11310));
}

}  // namespace zemlix
