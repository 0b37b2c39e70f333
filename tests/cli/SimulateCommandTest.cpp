/*
 * Runs zemlix-cli simulate as a child process and checks what it prints of the emulated terminal.
 * RunCli captures standard output and standard error together, with the exit code.
 * WriteWarehouseTemplate writes a menu-and-form template to a fixed path in the build folder, and
 * each test that calls it overwrites that file. The tests press keys given by --keys against a
 * clock fixed by --at, then compare the printed screen, cursor and record state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "model/ReaderSettings.h"
#include "model/TemplateFile.h"
#include "model/TextField.h"

namespace zemlix {
namespace {

struct CliRun {
    int exitCode;
    std::string output;
};

CliRun RunCli(const std::string& arguments) {
    // 2>&1 folds error messages into the output, so a failing run shows its reason in the test
    // message.
    std::string command = std::string(ZEMLIX_BINARY_DIR) + "/zemlix-cli simulate " + arguments + " 2>&1";
    CliRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
    int status = pclose(pipe);
    // -1 stands for a failed popen or a child that did not exit normally, such as one killed by a
    // signal; it cannot equal any expected code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A titled menu in front of a two-row form that sends its record on and
// returns to the menu.
std::string WriteWarehouseTemplate() {
    TemplateStore store;
    Template& t = store.tmpl;
    ResetNewTemplate(t);
    t.terminalSettings.startTarget = 1;
    MenuRecord& m = t.menus[0];
    m.titleOn = 1;
    SetTextFieldUtf8(m.title, sizeof m.title, "SKLAD");
    SetTextFieldUtf8(m.itemName[0], sizeof m.itemName[0], "Příjem");
    SetTextFieldUtf8(m.itemName[1], sizeof m.itemName[1], "Výdej");
    m.itemTarget[0] = 1;
    m.itemTarget[1] = 1;
    FormRecord& f = t.forms[0];
    f.rowType[0] = kRowTypeText;
    SetTextFieldUtf8(f.rowPrompt[0], sizeof f.rowPrompt[0], "Kód:");
    // Max length 8 with '.' as the input mark makes the row show the typed characters followed by
    // dots up to 8: "B42" plus 5 dots.
    f.rowMaxLen[0] = 8;
    f.rowInputMark[0] = '.';
    f.rowType[1] = kRowTypeInteger;
    SetTextFieldUtf8(f.rowPrompt[1], sizeof f.rowPrompt[1], "Ks:");
    f.rowMaxLen[1] = 3;
    f.recordAction = 3;
    f.stampPlacement = 2;
    f.escTarget = 11;
    f.nextTarget = 11;
    std::string path = std::string(ZEMLIX_BINARY_DIR) + "/simulate-warehouse.ZMX";
    WriteResult written = WriteTemplateFile(store, path, nullptr);
    EXPECT_TRUE(written.ok) << written.error;
    return path;
}

TEST(SimulateCommandTest, MenuThenFormShowsTheTerminalDisplay) {
    std::string path = WriteWarehouseTemplate();
    CliRun run = RunCli(path + " --at \"2026-12-13 10:20:30\" --keys \"1 down enter alpha 2 2 tick*7 alpha 4 2\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Cursor column 7 is the 4 characters of "Kód:" plus the 3 typed ones. No record has been made
    // yet.
    EXPECT_EQ(run.output,
              "screen: form 1 (110)\n"
              "  +----------------+\n"
              "  |Kód:B42.....    |\n"
              "  |Ks:             |\n"
              "  |                |\n"
              "  |                |\n"
              "  |                |\n"
              "  |                |\n"
              "  |                |\n"
              "  |                |\n"
              "  +----------------+\n"
              "cursor: line 0, column 7\n"
              "alpha: off\n"
              "recordCounter: 0\n"
              "lastRecord: \"\"\n");

    // Typing 7 and 5 and confirming both rows makes a record: the fields, then the date and time
    // from --at. The run then returns to menu 1 with the counter at 1.
    run = RunCli(path + " --at \"2026-12-31 23:59:59\" --keys \"1 1 7 enter 5 enter tick*10\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("screen: menu 1 (100)\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  |SKLAD           |\n> |Příjem          |\n  |Výdej           |\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("recordCounter: 1\nlastRecord: \"7,5,2026/12/31,23:59:59\"\n"), std::string::npos)
        << run.output;
}

TEST(SimulateCommandTest, TracePrintsEveryStepAndMessages) {
    std::string path = std::string(ZEMLIX_BINARY_DIR) + "/simulate-new.ZMX";
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    ASSERT_TRUE(WriteTemplateFile(store, path, nullptr).ok);
    // --trace prints the state after each key group. The status line shows the time with a colon
    // at first and a blank in its place after tick*5.
    CliRun run = RunCli(path + " --trace --at \"2004-03-05 14:07:00\" --keys \"tick*5 1\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("> |1.Sběr dat      |\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("status: bře05 14:07 0000\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("after tick*5:\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("status: bře05 14 07 0000\n"), std::string::npos) << run.output;
    // Pressing 1 on the new template's menu shows a message and a command line instead of a form.
    EXPECT_NE(run.output.find("after 1:\nmessage: Chybí spustitelná šablona! | Prosím vyberte si šablonu! \n"
                              "command: 1010"),
              std::string::npos)
        << run.output;
}

TEST(SimulateCommandTest, RefusesBadArgumentsAndFiles) {
    std::string path = WriteWarehouseTemplate();
    // Bad --keys or --at values are usage errors (1). A missing file gives 2, and a file that is
    // no template, here the project's CMakeLists.txt, gives 3.
    struct Case {
        std::string arguments;
        int exitCode;
    } cases[] = {
        {"", 1},
        {path + " --keys \"1 jump\"", 1},
        {path + " --keys \"tick*0\"", 1},
        {path + " --at \"2026-02-30 10:00:00\"", 1},
        {path + " --at tomorrow", 1},
        {std::string(ZEMLIX_BINARY_DIR) + "/no-such-file.ZMX", 2},
        {std::string(ZEMLIX_SOURCE_DIR) + "/CMakeLists.txt", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(RunCli(c.arguments).exitCode, c.exitCode) << c.arguments;
}

}  // namespace
}  // namespace zemlix
