#pragma once
// The download station: one transfer to many terminals at once, a thread
// per port, each with its own port, line settings and answers to the
// transfer's questions, so a slow, silent or unplugged terminal holds up
// nobody else. The owner watches the progress of every port, may stop one
// port or all, and reads each port's outcome when it has finished.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "link/Transfers.h"
#include "model/DownloadImage.h"

namespace zemlix {

enum class StationJob { Template, Lookup, Receive };

enum class StationStatus {
    Running,
    Done,           // downloaded, or records received
    NoData,         // receive: no record came
    BrokenOff,      // receive: the terminal fell silent; the records before are kept
    FileFailed,     // a file that cannot be opened or written
    FormatRefused,  // a lookup file the terminal cannot take
    Failed,         // the download failed
    PortFailed,     // the port cannot be prepared or hung up
    Stopped,        // stopped by the user; acknowledged records are kept
};

struct StationSetup {
    StationJob job = StationJob::Template;
    DownloadImage image{};    // Template: the image every terminal gets
    std::string file;         // Lookup: the lookup file; Receive: the folder for the data files
    bool lossy = false;       // Lookup: characters Windows-1250 lacks go out as '?'
    std::string configDir;    // where COMn entries live
    int speedIndex = 0;
    bool cradle = true;
    long retries = 0;         // answers Yes to "try again?" this often per port
    LocalTime startedAt;      // Receive: the time in the data files' names
};

struct StationOutcome {
    StationStatus status = StationStatus::Running;
    std::string message;      // why it failed: the first message the transfer showed
    uint64_t bytes = 0;       // bytes sent to the terminal
    long records = 0;         // Receive: records kept
    uint64_t ms = 0;          // how long the port's transfer took
    std::string target;       // Receive: the data file
};

// The data file of the terminal at `port` in folder `dir`: the port's
// stable name and the time, "DIR/NAME-YYYYMMDD-HHMMSS.TXT".
std::string StationDataFile(const std::string& dir, const std::string& port, const LocalTime& time);

// The result column of a port's row: "hotovo", "zastaveno" or why it
// failed (the first line of its first message).
std::string StationResultText(const StationOutcome& outcome);
// What went over the line: "N B" for a download, "N záznamů" for a receipt.
std::string StationAmountText(StationJob job, const StationOutcome& outcome);
// Seconds with one decimal: "4.2 s".
std::string StationTimeText(const StationOutcome& outcome);

// A template download to many terminals with the speed, port type and
// settings folder of `request`.
StationSetup StationSetupFor(const DownloadImage& image, const LinkRequest& request);

class Station {
public:
    Station(StationSetup setup, std::vector<std::string> ports);
    // Stops every port still running and waits for it.
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void Start();
    // Blocks until every port has finished or `ms` has passed; true when
    // every port has finished. Wakes when a port finishes.
    bool WaitMs(uint32_t ms);
    // Stops one port, or all, as a break-off does.
    void Stop(size_t port);
    void StopAll();

    size_t Size() const { return ports_.size(); }
    const std::string& PortName(size_t port) const;
    // Download progress 0..100; -1 before the transfer's frames begin.
    int Percent(size_t port) const;
    // Receive: records accepted so far.
    long Records(size_t port) const;
    bool Finished(size_t port) const;
    // The outcome; status Running until the port has finished.
    StationOutcome Outcome(size_t port) const;

    struct PortRun;

private:
    void Run(PortRun& run);

    StationSetup setup_;
    std::vector<std::unique_ptr<PortRun>> ports_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
};

}  // namespace zemlix
