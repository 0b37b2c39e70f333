#pragma once
// The three transfers with the terminal, as the commands start them:
// the template download (command 3020), the lookup-file download (3040) and
// the data receipt (3030). Each opens the port, runs its exchange and closes
// the port on every path; messages, questions, file dialogs, the progress
// window, the record counter and the viewer go through PlatformServices.
// A transfer touches nothing but what is passed in, so it may run on a
// worker thread as long as the PlatformServices calls are marshalled.
#include <atomic>
#include <optional>
#include <string>

#include "link/LineSettings.h"
#include "link/SerialPort.h"
#include "base/Clock.h"
#include "base/PlatformServices.h"
#include "model/DownloadImage.h"

namespace zemlix {

// How received records are written: the terminal's Windows-1250 bytes as
// they came, or converted to UTF-8.
enum class ReceivedEncoding { Windows1250, Utf8 };

// Where and how to reach the terminal.
struct LinkRequest {
    std::string port;        // "COMn" (see PortDevice) or a device path
    std::string configDir;   // where a COMn entry may live; may be empty
    int speedIndex = 0;      // 0..4: 115200, 57600, 38400, 19200, 9600 bps
    bool cradle = true;      // true: Cradle-IR (speed negotiation runs), false: IrDA
    ReceivedEncoding encoding = ReceivedEncoding::Windows1250;  // of a receipt's file
};

// What a transfer works with. The caller owns all four; `line` is the one
// LineSettings of the run.
struct LinkEnvironment {
    SerialPort& port;       // closed; the transfer opens and closes it
    Clock& clock;
    PlatformServices& ui;
    LineSettings& line;
    // Set from another thread or a signal handler to stop the transfer; it
    // is looked at by every wait, at least every 100 ms. May be null.
    const std::atomic<bool>* stop = nullptr;
};

enum class DownloadResult {
    Done,        // every frame acknowledged, success reported
    Failed,      // the transfer failed and the user did not retry
    PortFailed,  // the port, the cradle or the line settings failed (reported)
    FileFailed,  // lookup file cannot be opened or read (reported)
    FormatRefused,  // lookup file has a line the terminal cannot take (reported)
    Stopped,     // the stop flag ended it; the port is closed, nothing reported
};

// Sends the download image (see MakeDownloadImage) in 200 acknowledged
// frames, asking whether to retry after a failure.
DownloadResult DownloadTemplate(const DownloadImage& image, const LinkRequest& request, LinkEnvironment& env);

// The Open dialog for a lookup file (*.TXT). Empty when it was cancelled or
// the chosen path was refused (reported).
std::optional<std::string> ChooseLookupFile(PlatformServices& ui);

// Sends the lookup file `path` line by line, then "OVER\r". A file in
// UTF-8 (well-formed, with a character beyond ASCII or a byte-order mark)
// goes out as Windows-1250; one with a character the code page lacks is
// refused (FormatRefused, naming its line and column) unless `lossy`, which
// sends '?' for each and says how many. Any other file goes out as it is.
DownloadResult DownloadLookupFile(const LinkRequest& request, LinkEnvironment& env, const std::string& path,
                                  bool lossy = false);

enum class ReceiveStatus {
    Received,    // "OVER\r" after at least one record; the file holds them
    NoData,      // nothing accepted: request refused or "OVER\r" at once
    BrokenOff,   // the terminal fell silent; records accepted before are kept
    FileFailed,  // the data file cannot be created or written (reported);
                 // records accepted before a failed write are kept
    PortFailed,  // the port, the cradle or the line settings failed, or the
                 // port hung up (reported); records accepted before are kept
    Stopped,     // the stop flag ended it; records accepted before are kept
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::NoData;
    long records = 0;    // records written to the data file
    std::string path;    // the data file, when one was chosen; where the records
                         // were left when they could not take the chosen name
};

// The Save dialog for the received data (*.TXT, overwrite question). Empty
// when it was cancelled or the chosen path was refused (reported).
std::optional<std::string> ChooseDataFile(PlatformServices& ui);

// Asks the terminal for its records and stores them in `path` as a text
// file, one record per CR LF line, then offers to open it. The file is
// replaced only when at least one record was accepted.
ReceiveResult ReceiveData(const LinkRequest& request, LinkEnvironment& env, const std::string& path);

}  // namespace zemlix
