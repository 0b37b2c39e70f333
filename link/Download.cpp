#include "link/Download.h"

#include <algorithm>
#include <cstdio>

#include "link/SerialLink.h"
#include "base/MessageText.h"
#include "base/PathRules.h"

namespace zemlix {

namespace {

constexpr size_t kReplyReadChunk = 3;
constexpr size_t kReplyMaxBeforeStop = 10;
constexpr size_t kFrameSends = 4;
constexpr int kGreetings = 3;
constexpr size_t kLookupPiece = 128;

std::string Checksum16(uint32_t sum, bool crAsSo) {
    uint8_t high = static_cast<uint8_t>(sum >> 8);
    uint8_t low = static_cast<uint8_t>(sum);
    if (crAsSo) {
        if (high == 0x0D) high = 0x0E;
        if (low == 0x0D) low = 0x0E;
    }
    return std::string{static_cast<char>(high), static_cast<char>(low)};
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

std::string ReadReply(SerialPort& port, Clock& clock) {
    std::string reply;
    const uint64_t deadline = clock.NowMs() + kReplyLimitMs;
    // The reply to what was just written cannot be there yet: wait before
    // the first read rather than read nothing.
    bool arrived = port.WaitReadable(kReplyLimitMs);
    while (reply.size() < kReplyMaxBeforeStop && (reply.empty() || reply.back() != '\r')) {
        uint8_t chunk[kReplyReadChunk];
        const size_t n = arrived ? port.Read(chunk, sizeof chunk) : 0;
        arrived = true;
        reply.append(reinterpret_cast<const char*>(chunk), n);
        const uint64_t now = clock.NowMs();
        if (now >= deadline) break;
        if (n == 0 && !port.WaitReadable(static_cast<uint32_t>(deadline - now))) break;
    }
    if (!reply.empty() && reply.back() == '\r') reply.pop_back();
    return reply;
}

bool GreetTerminal(LinkEnvironment& env) {
    for (int attempt = 0; attempt < kGreetings; ++attempt) {
        WriteBytes(env.port, "KESTRA\r");
        if (ReadReply(env.port, env.clock) == "ACK") return true;
    }
    ShowMessage(env.ui, 11204);
    return false;
}

bool SendFrame(LinkEnvironment& env, const std::string& frame) {
    for (size_t send = 0; send < kFrameSends; ++send) {
        WriteBytes(env.port, frame);
        const std::string reply = ReadReply(env.port, env.clock);
        if (reply == "FULL") {
            ShowMessage(env.ui, 11205);
            return false;
        }
        if (reply == "ACK") return true;
    }
    ShowMessage(env.ui, 11307);
    return false;
}

std::string TemplateFrame(const uint8_t* image, size_t block) {
    const uint8_t* data = image + block * kTemplateBlockSize;
    uint32_t sum = 0;
    for (size_t i = 0; i < kTemplateBlockSize; ++i) sum += data[i];
    std::string frame(reinterpret_cast<const char*>(data), kTemplateBlockSize);
    frame += Checksum16(sum, false);
    frame += static_cast<char>(block);
    return frame;
}

bool SendTemplateFrames(LinkEnvironment& env, const uint8_t* image) {
    int counter = 5;
    for (size_t block = 0; block < kTemplateBlocks; ++block) {
        if (!SendFrame(env, TemplateFrame(image, block))) return false;
        if (block % 2 == 1) ++counter;
        env.ui.ProgressSet(std::min(counter, 100));
    }
    env.ui.ProgressSet(100);
    return true;
}

LookupLines SplitLookupLines(const std::string& file) {
    LookupLines lines;
    std::string line;
    uint32_t sum = 0;
    size_t number = 1;
    auto finish = [&](size_t end, bool withoutCr) {
        if (line.size() > kLookupLineMax && lines.longLine == 0) lines.longLine = number;
        lines.frames.push_back({line + Checksum16(sum, true) + '\r', end, withoutCr});
        line.clear();
        sum = 0;
        ++number;
    };
    for (size_t i = 0; i < file.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(file[i]);
        if (byte == '\n') continue;
        if (byte == '\r') {
            finish(i + 1, false);
            continue;
        }
        line += static_cast<char>(byte);
        sum += byte;
    }
    if (!line.empty()) finish(file.size(), true);
    return lines;
}

bool SendLookupLines(LinkEnvironment& env, const LookupLines& lines, size_t fileSize) {
    size_t next = 0;
    for (size_t read = 0; read < fileSize;) {
        read = std::min(read + kLookupPiece, fileSize);
        for (; next < lines.frames.size() && !lines.frames[next].lastWithoutCr &&
               lines.frames[next].end <= read;
             ++next) {
            if (!SendFrame(env, lines.frames[next].frame)) return false;
        }
        env.ui.ProgressSet(static_cast<int>(read * 100 / fileSize));
    }
    if (next < lines.frames.size() && !SendFrame(env, lines.frames[next].frame)) return false;
    env.ui.ProgressSet(100);
    return SendFrame(env, "OVER\r");
}

bool TransferWithProgress(LinkEnvironment& env, const std::function<bool()>& send) {
    if (!GreetTerminal(env)) return false;
    env.ui.ProgressOpen("Progress", "Nahrávám...   ", 100);
    const bool sent = send();
    env.ui.ProgressClose();
    if (sent) ShowNumberedMessage(env.ui, 11002, 11101, MessageButtons::Ok, MessageIcon::Warning);
    return sent;
}

DownloadResult RunDownload(const LinkRequest& request, LinkEnvironment& env,
                           const std::function<bool()>& transfer) {
    if (!PrepareDownloadPort(request, env)) return DownloadResult::PortFailed;
    DownloadResult result = DownloadResult::Done;
    while (!transfer()) {
        if (ShowNumberedMessage(env.ui, 11000, 11305, MessageButtons::YesNo, MessageIcon::Question,
                                Question::RetryDownload) != MessageAnswer::Yes) {
            result = DownloadResult::Failed;
            break;
        }
    }
    CloseSerialPort(env.port, true);
    return result;
}

DownloadResult DownloadLookupFile(const LinkRequest& request, LinkEnvironment& env,
                                  const std::string& path) {
    std::string chosen = path;
    if (chosen.empty()) {
        FileDialogRequest dialog;
        dialog.filters.push_back({MessageText(11400), "*.TXT"});
        dialog.defaultExtension = "TXT";
        std::optional<std::string> picked = env.ui.OpenFileDialog(dialog);
        if (!picked) return DownloadResult::Cancelled;
        if (!AcceptChosenPath(env.ui, *picked)) return DownloadResult::FileFailed;
        chosen = *picked;
    }
    std::string content;
    if (!ReadWholeFile(chosen, content)) {
        ShowMessage(env.ui, 11300);
        return DownloadResult::FileFailed;
    }
    const LookupLines lines = SplitLookupLines(content);
    if (lines.longLine != 0) {
        // The terminal takes at most 257 bytes per line; a longer one would
        // be cut or mangled there, so nothing of the file is sent.
        char text[160];
        std::snprintf(text, sizeof text,
                      "Řádek %zu lookup souboru je delší než %zu znaků. Soubor nebyl odeslán.",
                      lines.longLine, kLookupLineMax);
        env.ui.ShowMessageBox({MessageText(11000), text, MessageButtons::Ok, MessageIcon::Warning});
        return DownloadResult::FileFailed;
    }
    return RunDownload(request, env, [&] {
        return TransferWithProgress(env, [&] { return SendLookupLines(env, lines, content.size()); });
    });
}

}  // namespace zemlix
