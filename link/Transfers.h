#pragma once
// The three transfers with the terminal, as the commands start them:
// the template download (command 3020), the lookup-file download (3040) and
// the data receipt (3030). Each opens the port, runs its exchange and closes
// the port on every path; messages, questions, file dialogs, the progress
// window, the record counter and the viewer go through PlatformServices.
// A transfer touches nothing but what is passed in, so it may run on a
// worker thread as long as the PlatformServices calls are marshalled.
#include <string>

#include "link/LineSettings.h"
#include "link/SerialPort.h"
#include "base/Clock.h"
#include "base/PlatformServices.h"

namespace zemlix {

struct TemplateStore;

// Where and how to reach the terminal.
struct LinkRequest {
    std::string port;        // "COMn" (see PortDevice) or a device path
    std::string configDir;   // where a COMn entry may live; may be empty
    int speedIndex = 0;      // 0..4: 115200, 57600, 38400, 19200, 9600 bps
    bool cradle = true;      // true: Cradle-IR (speed negotiation runs), false: IrDA
};

// What a transfer works with. The caller owns all four; `line` is the one
// LineSettings of the run.
struct LinkEnvironment {
    SerialPort& port;       // closed; the transfer opens and closes it
    Clock& clock;
    PlatformServices& ui;
    LineSettings& line;
};

enum class DownloadResult {
    Done,        // every frame acknowledged, success reported
    Failed,      // the transfer failed and the user did not retry
    PortFailed,  // the port, the cradle or the line settings failed (reported)
    FileFailed,  // lookup file cannot be opened or is refused (reported)
    Cancelled,   // the file dialog was cancelled
};

// Normalises and prepares the Template in place, builds the download image
// and sends it in 200 acknowledged frames, asking whether to retry after a
// failure.
DownloadResult DownloadTemplate(TemplateStore& store, const LinkRequest& request,
                                LinkEnvironment& env);

// Sends a lookup file line by line, then "OVER\r". With an empty `path` the
// user chooses the file in the Open dialog.
DownloadResult DownloadLookupFile(const LinkRequest& request, LinkEnvironment& env,
                                  const std::string& path = std::string());

enum class ReceiveStatus {
    Received,    // "OVER\r" after at least one record; the file holds them
    NoData,      // nothing accepted: request refused or "OVER\r" at once
    BrokenOff,   // the terminal fell silent; records accepted before are kept
    FileFailed,  // the data file cannot be created or written (reported);
                 // records accepted before a failed write are kept
    PortFailed,  // the port, the cradle or the line settings failed
    Cancelled,   // the save dialog was cancelled
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Cancelled;
    long records = 0;    // records written to the data file
    std::string path;    // the data file, when one was chosen; where the records
                         // were left when they could not take the chosen name
};

// Asks the terminal for its records and stores them as a text file, one
// record per CR LF line, then offers to open it. With an empty `path` the
// user chooses the file in the Save dialog. The file is replaced only when
// at least one record was accepted.
ReceiveResult ReceiveData(const LinkRequest& request, LinkEnvironment& env,
                          const std::string& path = std::string());

}  // namespace zemlix
