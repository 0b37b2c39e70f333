#include "cli/Commands.h"

#include <cstdio>

#include "model/TemplateFile.h"

namespace zemlix {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "zemlix-cli: %s\n", message.c_str());
    return code;
}

int UsageOf(const char* command, const char* arguments) {
    std::fprintf(stderr, "usage: zemlix-cli %s %s\n", command, arguments);
    return kExitUsage;
}

int LoadTemplateForCommand(TemplateStore& store, const std::string& path) {
    ResetNewTemplate(store.tmpl);
    store.currentFileName = path;
    store.modified = false;
    switch (LoadTemplateFile(store, nullptr).status) {
        case LoadStatus::Loaded:
            return kExitOk;
        case LoadStatus::CannotOpen:
            return Fail(kExitFile, path + ": cannot be opened");
        case LoadStatus::FormatRefused:
            break;
    }
    return Fail(kExitFormat, path + ": not a T650-1.00 template file of full length");
}

}  // namespace zemlix
