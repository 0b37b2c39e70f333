/*
 * Provides the error output and template loading shared by the sub-commands: messages go to
 * standard error prefixed with the program name and become exit codes. LoadTemplateQuietly resets
 * the store to a new template, points it at the path and loads it, mapping a file that cannot be
 * opened to kExitFile and a refused format to kExitFormat, with the text placed in `trouble`.
 * LoadTemplateForCommand then prints that text.
 */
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

int LoadTemplateQuietly(TemplateStore& store, const std::string& path, std::string& trouble) {
    ResetNewTemplate(store.tmpl);
    store.currentFileName = path;
    store.modified = false;
    const LoadResult loaded = LoadTemplateFile(store, nullptr);
    switch (loaded.status) {
        case LoadStatus::Loaded:
            return kExitOk;
        case LoadStatus::CannotOpen:
            trouble = std::string(MessageText(11300)) + " " + DescribeFileError(path, loaded.error);
            return kExitFile;
        case LoadStatus::FormatRefused:
            break;
    }
    // FormatRefused and any status outside the switch end up here.
    trouble = path + ": " + MessageText(11310);
    return kExitFormat;
}

int LoadTemplateForCommand(TemplateStore& store, const std::string& path) {
    std::string trouble;
    const int code = LoadTemplateQuietly(store, path, trouble);
    return code == kExitOk ? code : Fail(code, trouble);
}

}  // namespace zemlix
