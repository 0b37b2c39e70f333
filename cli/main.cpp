// zemlix-cli: the core for scripts. The one table of its sub-commands: each
// with a line for the list of commands and a line for each option.
#include <vector>

#include "base/Version.h"
#include "cli/Commands.h"

namespace {

using zemlix::OptionSpec;
using zemlix::SubCommand;

// Shared help line for the -o option of records, export, import and schema; edit and render
// describe their own -o, which names a template or a sheet.
const char kOutputHelp[] = "write to this file instead of standard output";
// The download, lookup and receive entries all list kPort, kAllPorts, kIrda and kSpeed; receive
// leaves out kRetries. A port is a path or COMn with n in 1..255, and the option may be repeated
// to reach several terminals in one run.
const OptionSpec kPort{"--port", "PORT",
                       "serial port: a path (see ports) or COMn (1-255); again for more terminals at once",
                       false, true};
// Takes every USB serial port present instead of naming them, with one terminal per port.
const OptionSpec kAllPorts{"--all-ports", nullptr, "every USB serial port present, each with its terminal"};
const OptionSpec kIrda{"--irda", nullptr, "through an IrDA adapter: no cradle speed negotiation"};
const OptionSpec kSpeed{"--speed", "BPS", "line speed in bits per second, one of the terminal's five; 115200 by default"};
// Answers the retry question without a person: Yes the first N times it is asked and No after
// that, so with N of 2 the third question gets No.
const OptionSpec kRetries{"--retries", "N", "answer the question \"try again?\" with Yes N times, then No"};

// Each entry gives the sub-command's name, its handler, the operand synopsis, a one-line
// description and its options. The diff entry carries one more value, 2, the exit code for a usage
// error of diff. This matches DiffCommand's own code for trouble, so diff keeps diff(1)'s 0, 1 and
// 2.
const std::vector<SubCommand> kCommands = {
    {"new", zemlix::NewCommand, "OUT.ZMX", "write a new template, as New followed by Save", {}},
    {"info", zemlix::InfoCommand, "FILE.ZMX", "print a readable summary of a template", {}},
    {"image", zemlix::ImageCommand, "FILE.ZMX OUT.BIN", "write the 20000-byte download image of a template", {}},
    {"download", zemlix::DownloadCommand, "FILE.ZMX", "download a template to the terminal",
     {kPort, kAllPorts, kIrda, kSpeed, kRetries}},
    {"lookup", zemlix::LookupCommand, "FILE.TXT", "download a lookup file to the terminal",
     {kPort, kAllPorts, kIrda, kSpeed, kRetries,
      {"--lossy", nullptr, "send characters of a UTF-8 file that Windows-1250 lacks as ? instead of refusing it"}}},
    {"receive", zemlix::ReceiveCommand, "OUT.TXT|DIR/",
     "receive the terminal's records into a text file (DIR/: a file per terminal)",
     {kPort, kAllPorts, kIrda, kSpeed,
      {"--encoding", "ENCODING", "windows-1250 (the terminal's bytes, the default) or utf-8, converted as they come"}}},
    {"ports", zemlix::PortsCommand, "", "list the serial ports present: PATH  DEVICE  DESCRIPTION",
     {{"--json", nullptr, "as a JSON array, with driver, maker, product and serial number"},
      {"--pty", nullptr, "pseudo-terminals too"}}},
    {"records", zemlix::RecordsCommand, "FILE.TXT", "write a received file as CSV or JSON lines in a form's columns",
     {{"--template", "T.ZMX", "name and split the columns after a form of this template"},
      {"--form", "N", "the form, 1-10; without it the one whose field count fits every line"},
      {"--csv", nullptr, "CSV (RFC 4180, UTF-8) with a header row; the default"},
      {"--json", nullptr, "JSON lines: an object per record"},
      {"-o", "OUT", kOutputHelp},
      {"--delimiter", "C", "split at this one character instead of the template's delimiters (a new template's ,)"}}},
    {"edit", zemlix::EditCommand, "FILE.ZMX|-", "edit a template (- a new one) by a script of editor steps",
     {{"--script", "SCRIPT", "the steps, separated by ; or newlines (this or --script-file)"},
      {"--script-file", "PATH", "the steps from a file"},
      {"-o", "OUT.ZMX", "write to OUT.ZMX instead of FILE.ZMX"},
      {"--state", nullptr, "print the topmost dialog at the end, a line per control"}}},
    {"export", zemlix::ExportCommand, "FILE.ZMX", "print a template as JSON",
     {{"-o", "OUT.json", kOutputHelp}, {"--changed", nullptr, "only what differs from a new template"},
      {"--textconv", nullptr, "for git diff: only what differs, the password masked, exit 0 for any file"}}},
    {"import", zemlix::ImportCommand, "IN.json", "make a template of its JSON", {{"-o", "OUT.ZMX", kOutputHelp}}},
    {"diff", zemlix::DiffCommand, "A.ZMX B.ZMX", "list the fields in which two templates differ", {}, 2},
    {"validate", zemlix::ValidateCommand, "FILE.ZMX...", "check templates before a download",
     {{"--strict", nullptr, "fail (exit 7) on warnings too, not only on errors"},
      {"--ignore", "ID,...", "leave out findings of these ids"},
      {"--format", "text|json", "text (default): a line a finding; json: one document for a program"}}},
    {"schema", zemlix::SchemaCommand, "", "print the JSON Schema of the JSON twin", {{"-o", "OUT.json", kOutputHelp}}},
    {"simulate", zemlix::SimulateCommand, "FILE.ZMX", "run a template on the simulated terminal",
     {{"--keys", "SCRIPT",
       "keys to press: 0-9 alpha power minus up down point esc bs enter enter2 tick tick*N"},
      {"--at", "\"YYYY-MM-DD HH:MM:SS\"", "the clock's start (default: now); it moves only with ticks"},
      {"--trace", nullptr, "print the terminal after every key, not only at the end"}}},
    {"render", zemlix::RenderCommand, "FILE.ZMX", "draw every screen of a template on one PNG or HTML sheet",
     {{"-o", "OUT.png|OUT.html", "the sheet: a PNG picture, or an HTML page with the screens embedded", true},
      {"--scale", "N", "multiply the whole sheet by N (1 to 8)"},
      {"--at", "\"YYYY-MM-DD HH:MM:SS\"", "the time of the main screen's status line (default 2026-03-05 14:07:00)"}}},
};

// Help text for the exit statuses the commands return, handed over as text only. The signal codes
// follow the shell convention of 128 plus the signal number: SIGINT is 2, so Ctrl+C gives 130, and
// SIGTERM is 15, giving 143. The 7 for validate is the code its --strict help line names.
const char kExitCodes[] =
    "Exit codes:\n"
    "  0        success\n"
    "  1        wrong usage\n"
    "  2        a file that cannot be opened, read or written\n"
    "  3        a file whose format is refused\n"
    "  4        no record came\n"
    "  5        the receipt broke off\n"
    "  6        a failed download or port\n"
    "  7        an error found by validate (a warning too with --strict)\n"
    "  129      stopped by SIGHUP\n"
    "  130      stopped by SIGINT (Ctrl+C)\n"
    "  131      stopped by SIGQUIT\n"
    "  143      stopped by SIGTERM\n"
    "diff exits as diff(1) does: 0 equal, 1 different, 2 any trouble.\n";

}  // namespace

// RunCommandLine takes the sub-command table, the version string and the exit-code help together
// with the raw arguments. Its result becomes the process's exit status.
int main(int argc, char** argv) {
    return zemlix::RunCommandLine(kCommands, zemlix::kVersion, kExitCodes, argc, argv);
}
