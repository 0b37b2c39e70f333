// render: the picture of every screen a template shows on the terminal, as
// a PNG sheet or a self-contained HTML page.
#include <string>

#include "base/FileReplacement.h"
#include "cli/Commands.h"
#include "model/TemplateFile.h"
#include "simulator/ApplicationSheet.h"

namespace zemlix {

namespace {

// The upper bound for --scale. The single-character check below relies on it being below 10.
constexpr int kLargestScale = 8;

}  // namespace

int RenderCommand(const CommandLine& line) {
    const std::string& path = line.Operand(0);
    const std::string out = line.Value("-o");
    // The sheet format comes from the name given with -o. A name that SheetFormatOf does not
    // recognise is a usage error.
    const std::optional<SheetFormat> format = SheetFormatOf(out);
    if (!format) return line.UsageError("the name after -o ends in .png or .html");
    int scale = 1;
    if (line.Has("--scale")) {
        const std::string value = line.Value("--scale");
        // Exactly one character from '1' to '0' + kLargestScale is accepted. "0", "9" and "10" are
        // all refused.
        if (value.empty() || value.size() > 1 || value[0] < '1' || value[0] > '0' + kLargestScale)
            return line.UsageError("--scale wants a whole number from 1 to 8");
        scale = value[0] - '0';
    }
    // Without --at the sheet shows the fixed kSheetExampleTime, so the output does not depend on
    // when the command runs.
    LocalTime at = kSheetExampleTime;
    if (line.Has("--at") && !ParseAtOption(line.Value("--at"), at))
        return line.UsageError("--at wants a date and time as \"YYYY-MM-DD HH:MM:SS\"");

    TemplateStore store;
    if (const int loaded = LoadTemplateForCommand(store, path); loaded != kExitOk) return loaded;
    const std::string bytes =
        ApplicationSheetFile(BuildApplicationSheet(store.tmpl, at), *format, scale, ApplicationSheetTitle(path));
    std::string error, warning;
    // The bytes are written with WriteFileAtomically. WriteOutcome then turns the result, error
    // and warning into the exit code.
    const bool ok =
        WriteFileAtomically(out, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error, &warning);
    return WriteOutcome(ok, error, warning);
}

}  // namespace zemlix
