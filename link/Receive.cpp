#include "link/Receive.h"

#include "link/DataFile.h"
#include "link/SerialLink.h"
#include "base/Cp1250.h"
#include "base/MessageText.h"
#include "base/PathRules.h"

namespace zemlix {

namespace {

constexpr size_t kAnswerMax = 10;
constexpr int kSilentRequests = 3;    // a request answered by silence when the counter is this high ends it
constexpr int kRefusedRequests = 5;   // a refused request when the counter is this high ends it
constexpr int kRecordSilences = 10;

void ShowPlain(PlatformServices& ui, int caption, int text) {
    ShowNumberedMessage(ui, caption, text, MessageButtons::Ok, MessageIcon::None);
}

constexpr int kTextRecordsKept = 12515;  // "%s" = where the records are

// 11309, then the path and why.
void ShowCannotCreate(PlatformServices& ui, const std::string& why) {
    ui.ShowMessageBox({MessageText(11000), std::string(MessageText(11309)) + "\n" + why, MessageButtons::Ok,
                       MessageIcon::None, 11309});
}

uint8_t WireByte(uint8_t byte) { return byte == 0x0D ? 0x0E : byte; }

}  // namespace

bool ByteReader::NextBefore(uint64_t deadline, uint8_t& byte) {
    while (start_ == end_) {
        // The wait comes before the read: the buffer runs empty right after
        // an answer went out, when the terminal's next bytes are not there
        // yet, and a read that finds nothing would cost a call each record.
        const uint64_t now = clock_.NowMs();
        const bool waited = now < deadline && WaitForInput(port_, static_cast<uint32_t>(deadline - now), stop_);
        start_ = 0;
        end_ = port_.Read(buffer_, sizeof buffer_);
        if (end_ > 0) break;
        if (!waited) return false;
    }
    byte = buffer_[start_++];
    return true;
}

bool RequestRecords(LinkEnvironment& env, ByteReader& reader) {
    for (int attempt = 0;; ++attempt) {
        WriteBytes(env.port, "READ\r");
        // Up to 10 bytes are kept; later ones are read and dropped, so the
        // wait for a CR that can no longer be kept lasts the full limit.
        std::string answer;
        const uint64_t deadline = env.clock.NowMs() + kRequestLimitMs;
        bool ended = false;
        uint8_t byte = 0;
        while (!ended && reader.NextBefore(deadline, byte)) {
            if (answer.size() < kAnswerMax) {
                answer += static_cast<char>(byte);
                ended = byte == '\r';
            }
        }
        if (!ended && Interrupted(env)) return false;
        if (!ended && attempt >= kSilentRequests) {
            ShowPlain(env.ui, 11000, 11203);
            return false;
        }
        if (answer == "ACK\r") return true;
        if (attempt >= kRefusedRequests) {
            ShowPlain(env.ui, 11000, 11304);
            return false;
        }
    }
}

std::optional<std::string> CollectRecord(ByteReader& reader, Clock& clock) {
    std::string record;
    const uint64_t deadline = clock.NowMs() + kRecordLimitMs;
    uint8_t byte = 0;
    while (reader.NextBefore(deadline, byte)) {
        if (byte == '\r') {
            if (record.size() < kRecordMax) record += '\r';
            return record;
        }
        if (record.size() < kRecordMax) record += static_cast<char>(byte);
    }
    return std::nullopt;
}

RecordVerdict CheckRecord(const std::string& record, int expected) {
    if (record == "OVER\r") return RecordVerdict::Over;
    const int sequence = record.empty() ? -1 : static_cast<uint8_t>(record[0]);
    if (sequence != expected) {
        return sequence == (expected + 9) % 10 ? RecordVerdict::Repeat : RecordVerdict::Reject;
    }
    const size_t n = record.size();
    if (n < 4) return RecordVerdict::Reject;
    uint32_t sum = 0;
    for (size_t i = 0; i + 3 < n; ++i) sum += static_cast<uint8_t>(record[i]);
    const uint8_t low = WireByte(static_cast<uint8_t>(sum));
    const uint8_t high = WireByte(static_cast<uint8_t>(sum >> 8));
    if (static_cast<uint8_t>(record[n - 3]) != low || static_cast<uint8_t>(record[n - 2]) != high) {
        return RecordVerdict::Reject;
    }
    return RecordVerdict::Accept;
}

std::string RecordData(const std::string& record) {
    return record.size() < 4 ? std::string() : record.substr(1, record.size() - 4);
}

RecordsOutcome ReceiveRecords(LinkEnvironment& env, ByteReader& reader,
                              const std::function<bool(const std::string&)>& store) {
    RecordsOutcome outcome;
    int silences = 0;
    int rejects = 0;
    int expected = 0;
    uint64_t lastAccepted = env.clock.NowMs();
    const auto end = [&](ReceiveStatus status, int message) {
        env.ui.CounterRemove();
        if (message != 0) ShowPlain(env.ui, 11000, message);
        outcome.status = status;
        return outcome;
    };
    for (;;) {
        // A terminal that keeps sending what cannot be accepted would keep
        // the receipt alive for ever.
        if (rejects >= kRejectsInARow || env.clock.NowMs() - lastAccepted >= kAcceptLimitMs) {
            return end(ReceiveStatus::BrokenOff, 11203);
        }
        const std::optional<std::string> record = CollectRecord(reader, env.clock);
        if (StopRequested(env.stop)) return end(ReceiveStatus::Stopped, 0);
        if (env.port.HungUp()) return end(ReceiveStatus::PortFailed, 0);
        if (!record) {
            if (silences >= kRecordSilences) return end(ReceiveStatus::BrokenOff, 11203);
            ++silences;
            WriteBytes(env.port, "NAK\r");
            continue;
        }
        silences = 0;
        switch (CheckRecord(*record, expected)) {
            case RecordVerdict::Over:
                return end(ReceiveStatus::Received, 0);
            case RecordVerdict::Repeat:
                rejects = 0;
                WriteBytes(env.port, "ACK\r");
                break;
            case RecordVerdict::Reject:
                ++rejects;
                WriteBytes(env.port, "NAK\r");
                break;
            case RecordVerdict::Accept:
                // A record is acknowledged only once it is stored.
                if (!store(RecordData(*record) + "\r\n")) return end(ReceiveStatus::FileFailed, 0);
                ++outcome.records;
                rejects = 0;
                lastAccepted = env.clock.NowMs();
                expected = (expected + 1) % 10;
                env.ui.CounterShow(outcome.records);
                WriteBytes(env.port, "ACK\r");
                break;
        }
    }
}

std::optional<std::string> ChooseDataFile(PlatformServices& ui) {
    FileDialogRequest dialog;
    dialog.filters.push_back({MessageText(11402), "*.TXT"});
    dialog.defaultExtension = "TXT";
    dialog.confirmOverwrite = true;
    std::optional<std::string> picked = ui.SaveFileDialog(dialog);
    if (!picked || !AcceptChosenPath(ui, *picked)) return std::nullopt;
    return picked;
}

ReceiveResult ReceiveData(const LinkRequest& request, LinkEnvironment& env, const std::string& path) {
    ReceiveResult result;
    result.path = path;
    DataFile file;
    if (!file.Create(result.path)) {
        ShowCannotCreate(env.ui, file.Error());
        result.status = ReceiveStatus::FileFailed;
        return result;
    }
    if (!PrepareReceivePort(request, env)) {
        result.status = StopRequested(env.stop) ? ReceiveStatus::Stopped : ReceiveStatus::PortFailed;
        return result;
    }
    RecordsOutcome outcome;
    ByteReader reader(env.port, env.clock, env.stop);
    if (RequestRecords(env, reader)) {
        outcome = ReceiveRecords(env, reader, [&](const std::string& line) {
            return file.Append(request.encoding == ReceivedEncoding::Utf8 ? Cp1250ToUtf8(line) : line,
                               env.clock.NowMs());
        });
    } else if (StopRequested(env.stop)) {
        outcome.status = ReceiveStatus::Stopped;
    } else {
        outcome.status = env.port.HungUp() ? ReceiveStatus::PortFailed : ReceiveStatus::NoData;
    }
    if (outcome.status == ReceiveStatus::PortFailed) ReportHangUp(request, env.ui);
    if (outcome.status == ReceiveStatus::FileFailed) ShowCannotCreate(env.ui, file.Error());
    CloseSerialPort(env.port, false);
    result.records = outcome.records;

    // Every accepted record was acknowledged to the terminal, so whatever
    // ended the transfer (a break-off, a record that could not be written),
    // they are kept and the closing question says how many.
    if (outcome.records > 0 && !file.Commit()) {
        // The records cannot take the chosen name; say why and where they are.
        ShowCannotCreate(env.ui, file.Error() + "\n" + TextWithValue(kTextRecordsKept, file.KeptPath()));
        result.status = ReceiveStatus::FileFailed;
        result.path = file.KeptPath();
        return result;
    }
    if (outcome.records > 0 && !file.Warning().empty()) {
        env.ui.ShowMessageBox({MessageText(11003), file.Warning(), MessageButtons::Ok, MessageIcon::Warning});
    }
    result.status = outcome.status;
    if (outcome.records == 0) {
        if (outcome.status == ReceiveStatus::Received) result.status = ReceiveStatus::NoData;
        if (result.status == ReceiveStatus::NoData) ShowPlain(env.ui, 11003, 11103);
        return result;
    }
    // A receipt that did not end with the terminal's "OVER" (stopped, broken
    // off, the port or the file failed) says so: the terminal may hold more.
    const std::string count = std::to_string(outcome.records);
    const std::string question = outcome.status != ReceiveStatus::Received
                                     ? TextWithValues(kTextReceiptStopped, {count, result.path})
                                     : TextWithValue(kTextReceiptDone, count);
    if (env.ui.ShowMessageBox({MessageText(11003), question, MessageButtons::YesNo, MessageIcon::None, 0,
                               Question::ViewReceivedData}) == MessageAnswer::Yes) {
        env.ui.ShowReceivedData(result.path);
    }
    return result;
}

}  // namespace zemlix
