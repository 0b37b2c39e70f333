/*
 * Runs the serial download exchanges. Every frame goes out through SendFrame, which writes it and
 * reads a CR-ended reply with ReadReply, sending it again until the reply is "ACK". A template
 * goes out as 200 checksummed 100-byte frames. A lookup file is first read whole in 64 KiB pieces
 * by LookupFileCheck, which checks line lengths, UTF-8 and characters Windows-1250 lacks; only
 * then is it streamed in 128-byte pieces through LookupLineSplitter, one frame per line.
 * RunDownload repeats an attempt while the user asks to retry, and TransferWithProgress greets the
 * terminal before each attempt's frames.
 */
#include "link/Download.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "link/SerialLink.h"
#include "base/Cp1250.h"
#include "base/MessageText.h"
#include "base/PathRules.h"
#include "base/UserFile.h"

namespace zemlix {

namespace {

constexpr size_t kReplyReadChunk = 3;
// The read is at most 3 bytes, so a reply without CR can reach 12 bytes before the loop stops.
// Such a reply never equals "ACK" or "FULL", so SendFrame sends its frame again.
constexpr size_t kReplyMaxBeforeStop = 10;
constexpr size_t kFrameSends = 4;
constexpr int kGreetings = 3;
constexpr size_t kLookupPiece = 128;
// The check before sending reads larger pieces; it shows no progress.
constexpr size_t kLookupCheckPiece = 64 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kByteOrderMarkSize = 3;

constexpr int kTextLackingCharacter = 12520;  // "%s" = its line and column
constexpr int kTextLackingCount = 12521;      // "%s" = how many
constexpr int kTextConverting = 12522;        // the progress text of a converted file

// A byte-order mark at the start of the file's first piece: its size, else 0.
size_t MarkAtStart(const uint8_t* piece, size_t count, bool first) {
    return first && count >= kByteOrderMarkSize && std::memcmp(piece, kByteOrderMark, kByteOrderMarkSize) == 0
               ? kByteOrderMarkSize
               : 0;
}

// What the check before sending finds: the lines as the bytes are, and as
// a UTF-8 reading of them would send them.
struct LookupFileCheck {
    LookupLineSplitter raw;
    LookupLineSplitter converted;
    Utf8Decoder utf8;
    bool mark = false;
    size_t lacking = 0;  // characters Windows-1250 lacks
    size_t lackingLine = 0, lackingColumn = 0;

    // A file that decodes but is plain ASCII without a mark counts as not UTF-8 and goes out byte
    // for byte.
    bool FromUtf8() const { return utf8.Valid() && (mark || utf8.BeyondAscii()); }
    // Conversion can change a line's length, so the line limit is judged on the splitter that
    // matches how the file will actually be sent.
    size_t LongLine() const { return FromUtf8() ? converted.LongLine() : raw.LongLine(); }

    void Feed(const uint8_t* piece, size_t count, bool first) {
        const auto keep = [](const std::string&) { return true; };
        // The raw splitter sees every byte, the byte-order mark included.
        raw.Feed(piece, count, keep);
        const size_t skip = MarkAtStart(piece, count, first);
        mark = mark || skip > 0;
        std::string text;
        std::vector<size_t> lackingAt;
        // The decoder keeps its state between pieces, so a character split across two pieces still
        // decodes. Each offset in lackingAt is a place in `text` where a lacking character stands.
        utf8.Feed(piece + skip, count - skip, text, &lackingAt);
        const auto bytes = reinterpret_cast<const uint8_t*>(text.data());
        size_t from = 0;
        for (const size_t at : lackingAt) {
            converted.Feed(bytes + from, at - from, keep);
            // The converted splitter is fed only up to that offset, so its Line and Column point
            // at the character. Every such character is counted, but only the first position is
            // kept for the message.
            if (lacking++ == 0) {
                lackingLine = converted.Line();
                lackingColumn = converted.Column();
            }
            from = at;
        }
        converted.Feed(bytes + from, text.size() - from, keep);
    }
};

// The low 16 bits of the byte sum, high byte first. With crAsSo, a checksum byte 0x0D becomes
// 0x0E, so it never matches the CR that ends a lookup frame. For example, sum 0x0D41 gives bytes
// 0x0E and 0x41.
std::string Checksum16(uint32_t sum, bool crAsSo) {
    uint8_t high = static_cast<uint8_t>(sum >> 8);
    uint8_t low = static_cast<uint8_t>(sum);
    if (crAsSo) {
        if (high == 0x0D) high = 0x0E;
        if (low == 0x0D) low = 0x0E;
    }
    return std::string{static_cast<char>(high), static_cast<char>(low)};
}

// 11300 with the path and the reason.
void ReportLookupFileError(PlatformServices& ui, const std::string& path, int error) {
    ui.ShowMessageBox({MessageText(11000), std::string(MessageText(11300)) + "\n" + DescribeFileError(path, error),
                       MessageButtons::Ok, MessageIcon::Warning, 11300});
}

}  // namespace

std::string ReadReply(SerialPort& port, Clock& clock, const std::atomic<bool>* stop) {
    std::string reply;
    const uint64_t deadline = clock.NowMs() + kReplyLimitMs;
    // The reply to what was just written cannot be there yet: wait before
    // the first read rather than read nothing.
    bool arrived = WaitForInput(port, kReplyLimitMs, stop);
    while (reply.size() < kReplyMaxBeforeStop && (reply.empty() || reply.back() != '\r')) {
        uint8_t chunk[kReplyReadChunk];
        // On the first pass the port is read only if the wait saw input. After that it is read at
        // once, and only an empty read leads to a wait for the time left before the deadline.
        const size_t n = arrived ? port.Read(chunk, sizeof chunk) : 0;
        arrived = true;
        reply.append(reinterpret_cast<const char*>(chunk), n);
        const uint64_t now = clock.NowMs();
        // The deadline is checked after every read, so a steady trickle of bytes without a CR
        // still ends at 3000 ms.
        if (now >= deadline) break;
        if (n == 0 && !WaitForInput(port, static_cast<uint32_t>(deadline - now), stop)) break;
    }
    if (!reply.empty() && reply.back() == '\r') reply.pop_back();
    return reply;
}

bool GreetTerminal(LinkEnvironment& env) {
    for (int attempt = 0; attempt < kGreetings; ++attempt) {
        // Nothing goes out after a stop.
        if (Interrupted(env)) return false;
        WriteBytes(env.port, "KESTRA\r");
        if (ReadReply(env.port, env.clock, env.stop) == "ACK") return true;
        // A stop that came during the reply wait keeps the next greeting from going out, and no
        // failure message is shown for it.
        if (Interrupted(env)) return false;
    }
    ShowMessage(env.ui, 11204);
    return false;
}

bool SendFrame(LinkEnvironment& env, const std::string& frame) {
    for (size_t send = 0; send < kFrameSends; ++send) {
        if (Interrupted(env)) return false;
        WriteBytes(env.port, frame);
        // An empty reply after a timeout, like any reply other than "FULL" or "ACK", leads to the
        // same frame being sent again.
        const std::string reply = ReadReply(env.port, env.clock, env.stop);
        if (reply == "FULL") {
            ShowMessage(env.ui, 11205);
            return false;
        }
        if (reply == "ACK") return true;
        if (Interrupted(env)) return false;
    }
    ShowMessage(env.ui, 11307);
    return false;
}

std::string TemplateFrame(const uint8_t* image, size_t block) {
    const uint8_t* data = image + block * kTemplateBlockSize;
    uint32_t sum = 0;
    // The sum of 100 bytes is at most 25500 (0x639C), so all of it fits in the two checksum bytes.
    // The block number 0..199 fits in the final byte, making each frame 103 bytes long.
    for (size_t i = 0; i < kTemplateBlockSize; ++i) sum += data[i];
    std::string frame(reinterpret_cast<const char*>(data), kTemplateBlockSize);
    frame += Checksum16(sum, false);
    frame += static_cast<char>(block);
    return frame;
}

bool SendTemplateFrames(LinkEnvironment& env, const uint8_t* image) {
    // The counter rises by one after every second block and reaches 100 at block 189. It would
    // reach 105 by the end, so min holds it at 100.
    int counter = 5;
    for (size_t block = 0; block < kTemplateBlocks; ++block) {
        if (!SendFrame(env, TemplateFrame(image, block))) return false;
        if (block % 2 == 1) ++counter;
        env.ui.ProgressSet(std::min(counter, 100));
    }
    env.ui.ProgressSet(100);
    return true;
}

bool LookupLineSplitter::EndLine(const LineSink& sink) {
    // For example, the line "AB" sums to 0x83 and goes out as A, B, 0x00, 0x83, CR. The line state
    // is reset and the line number advances even when the sink refuses the frame.
    const bool sent = sink(line_ + Checksum16(sum_, true) + '\r');
    line_.clear();
    sum_ = 0;
    ++number_;
    return sent;
}

bool LookupLineSplitter::Feed(const uint8_t* bytes, size_t count, const LineSink& sink) {
    // Once a line has been too long, every later Feed refuses, so LongLine keeps naming the first
    // such line.
    if (longLine_ != 0) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == '\r' || byte == '\n') {
            // CR sets pairEnd_ to LF and LF sets it to CR, so a CR LF pair ends one line. A second
            // LF in "\n\n" does not complete the pair and ends an empty line, which still goes out
            // as a frame.
            const bool completes = byte == pairEnd_;
            pairEnd_ = completes ? 0 : byte == '\r' ? '\n' : '\r';
            if (!completes && !EndLine(sink)) return false;
            continue;
        }
        pairEnd_ = 0;
        // The check comes before the byte is added: a line of exactly 257 bytes passes, and the
        // 258th byte stops it.
        if (line_.size() == kLookupLineMax) {
            // The terminal takes at most 257 bytes per line; the rest of
            // such a line is never kept.
            longLine_ = number_;
            return false;
        }
        line_ += static_cast<char>(byte);
        sum_ += byte;
    }
    return true;
}

bool LookupLineSplitter::Finish(const LineSink& sink) {
    if (longLine_ != 0) return false;
    // A file ending in a line end leaves the line empty, so no further frame goes out.
    return line_.empty() || EndLine(sink);
}

bool SendLookupLines(LinkEnvironment& env, FILE* file, uint64_t fileSize, bool fromUtf8) {
    // The check before sending has already read to the end, and a retried attempt must start over,
    // so the file is rewound.
    std::rewind(file);
    LookupLineSplitter splitter;
    Utf8Decoder utf8;
    std::string text;
    const auto send = [&env](const std::string& frame) { return SendFrame(env, frame); };
    uint8_t piece[kLookupPiece];
    uint64_t read = 0;
    // With a size of 0 the loop never runs, so the division below never sees zero. The last piece
    // may go past fileSize when the file has grown; min keeps the percentage at 100 or below.
    for (size_t n; read < fileSize && (n = std::fread(piece, 1, sizeof piece, file)) > 0;) {
        const bool first = read == 0;
        read += n;
        const uint8_t* bytes = piece;
        size_t count = n;
        if (fromUtf8) {
            const size_t skip = MarkAtStart(piece, n, first);
            text.clear();
            utf8.Feed(piece + skip, n - skip, text);
            bytes = reinterpret_cast<const uint8_t*>(text.data());
            count = text.size();
        }
        if (!splitter.Feed(bytes, count, send)) return false;
        env.ui.ProgressSet(static_cast<int>(std::min(read, fileSize) * 100 / fileSize));
    }
    // A read error or a line over 257 bytes fails the attempt, so "OVER\r" is sent only after
    // every line was acknowledged.
    if (std::ferror(file) || !splitter.Finish(send)) return false;
    env.ui.ProgressSet(100);
    return SendFrame(env, "OVER\r");
}

bool TransferWithProgress(LinkEnvironment& env, const std::function<bool()>& send, const std::string& text) {
    // Each attempt greets first and opens the progress window only once the terminal has answered.
    // The window closes whether the send succeeded or not.
    if (!GreetTerminal(env)) return false;
    env.ui.ProgressOpen(MessageText(kTextProgressCaption), text, 100);
    const bool sent = send();
    env.ui.ProgressClose();
    if (sent) ShowNumberedMessage(env.ui, 11002, 11101, MessageButtons::Ok, MessageIcon::Warning);
    return sent;
}

DownloadResult RunDownload(const LinkRequest& request, LinkEnvironment& env,
                           const std::function<bool()>& transfer) {
    if (!PrepareDownloadPort(request, env)) {
        return StopRequested(env.stop) ? DownloadResult::Stopped : DownloadResult::PortFailed;
    }
    DownloadResult result = DownloadResult::Done;
    // ReportInterruption decides whether a failed attempt was a stop or a hung-up port; those end
    // without the retry question. The port is closed on every path once it was prepared.
    while (!transfer()) {
        if (ReportInterruption(request, env)) {
            result = StopRequested(env.stop) ? DownloadResult::Stopped : DownloadResult::PortFailed;
            break;
        }
        if (ShowNumberedMessage(env.ui, 11000, 11305, MessageButtons::YesNo, MessageIcon::Question,
                                Question::RetryDownload) != MessageAnswer::Yes) {
            result = DownloadResult::Failed;
            break;
        }
    }
    CloseSerialPort(env.port, true);
    return result;
}

std::optional<std::string> ChooseLookupFile(PlatformServices& ui) {
    FileDialogRequest dialog;
    dialog.filters.push_back({MessageText(11400), "*.TXT"});
    dialog.defaultExtension = "TXT";
    std::optional<std::string> picked = ui.OpenFileDialog(dialog);
    // Both a cancelled dialog and a path that AcceptChosenPath turns down give nullopt.
    if (!picked || !AcceptChosenPath(ui, *picked)) return std::nullopt;
    return picked;
}

DownloadResult DownloadLookupFile(const LinkRequest& request, LinkEnvironment& env, const std::string& path,
                                  bool lossy) {
    // The file stays open for the whole command, as the terminal may be
    // sent it more than once.
    int error = 0;
    const int fd = OpenRegularFile(path, error);
    // When fdopen fails, errno is saved before the descriptor is closed, since close may change
    // errno.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fd < 0 ? nullptr : fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        if (fd >= 0) {
            error = errno;
            ::close(fd);
        }
        ReportLookupFileError(env.ui, path, error);
        return DownloadResult::FileFailed;
    }
    struct stat st {};
    fstat(fileno(file.get()), &st);
    // Every line is checked before the port opens: a line the terminal
    // cannot take would be cut or mangled there, so nothing of such a file
    // is sent. The same pass finds whether the file is UTF-8 text. A large
    // file takes a while: a stop ends the check.
    LookupFileCheck check;
    uint8_t piece[kLookupCheckPiece];
    // total is used only to tell MarkAtStart which piece is the first.
    for (size_t n, total = 0; (n = std::fread(piece, 1, sizeof piece, file.get())) > 0; total += n) {
        if (StopRequested(env.stop)) return DownloadResult::Stopped;
        check.Feed(piece, n, total == 0);
    }
    if (std::ferror(file.get())) {
        ReportLookupFileError(env.ui, path, errno);
        return DownloadResult::FileFailed;
    }
    // Lacking characters refuse the file only when `lossy` is off. With it on, the count is shown
    // as a warning below and sending goes ahead.
    if (check.FromUtf8() && check.lacking > 0 && !lossy) {
        const std::string where =
            "řádku " + std::to_string(check.lackingLine) + ", sloupci " + std::to_string(check.lackingColumn);
        env.ui.ShowMessageBox({MessageText(11000), TextWithValue(kTextLackingCharacter, where), MessageButtons::Ok,
                               MessageIcon::Warning});
        return DownloadResult::FormatRefused;
    }
    if (check.LongLine() != 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Řádek %zu lookup souboru je delší než %zu znaků. Soubor nebyl odeslán.",
                      check.LongLine(), kLookupLineMax);
        env.ui.ShowMessageBox({MessageText(11000), text, MessageButtons::Ok, MessageIcon::Warning});
        return DownloadResult::FormatRefused;
    }
    const bool fromUtf8 = check.FromUtf8();
    if (fromUtf8 && check.lacking > 0) {
        env.ui.ShowMessageBox({MessageText(11002), TextWithValue(kTextLackingCount, std::to_string(check.lacking)),
                               MessageButtons::Ok, MessageIcon::Warning});
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const std::string progress = fromUtf8 ? MessageText(kTextConverting) : kProgressText;
    // The size from fstat before the check is used for every attempt, and each attempt reads the
    // file again from its start.
    return RunDownload(request, env, [&] {
        return TransferWithProgress(
            env, [&] { return SendLookupLines(env, file.get(), size, fromUtf8); }, progress);
    });
}

}  // namespace zemlix
