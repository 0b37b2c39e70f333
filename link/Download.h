#pragma once
// The download exchanges: greeting, replies, acknowledged frames, the
// template frames and the lookup-file frames, and the command flow with its
// retry question that both downloads share.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "link/Transfers.h"

namespace zemlix {

inline constexpr uint32_t kReplyLimitMs = 3000;
inline constexpr size_t kTemplateBlocks = 200;
inline constexpr size_t kTemplateBlockSize = 100;
inline constexpr size_t kTemplateFrameSize = kTemplateBlockSize + 3;
inline constexpr size_t kLookupLineMax = 257;

// One reply: bytes read (at most 3 at a time) until the last one is CR or
// 10 have come, or 3000 ms have passed; a final CR is removed.
// Every wait looks at `stop`.
std::string ReadReply(SerialPort& port, Clock& clock, const std::atomic<bool>* stop = nullptr);

// Up to three "KESTRA\r" until a reply is "ACK"; reports 11204 on failure.
bool GreetTerminal(LinkEnvironment& env);

// Up to four sends until the reply is "ACK"; "FULL" reports 11205 and fails
// at once, four other replies report 11307.
bool SendFrame(LinkEnvironment& env, const std::string& frame);

// Block `block` of the 20000-byte image: 100 bytes, the checksum's high and
// low byte, the block number.
std::string TemplateFrame(const uint8_t* image, size_t block);

// Sends the 200 template frames with the progress bar climbing from 5 to
// 100. False when a frame was not acknowledged (already reported).
bool SendTemplateFrames(LinkEnvironment& env, const uint8_t* image);

// Cuts a lookup file into its lines as its bytes come in, so that no file
// is ever held whole. CR or LF ends a line; the other one right after it
// belongs to the same line end (CR LF, and LF CR of old Mac-then-Unix
// mixtures), so it makes no empty line. Each line goes out as its bytes,
// its checksum (high, low; 0x0D sent as 0x0E) and CR.
class LookupLineSplitter {
public:
    using LineSink = std::function<bool(const std::string& frame)>;

    // Takes the next bytes and passes the frame of each line they complete
    // to `sink`. False when `sink` refused a frame or a line is longer than
    // 257 bytes (LongLine() then names it).
    bool Feed(const uint8_t* bytes, size_t count, const LineSink& sink);
    // The last line when the file does not end it and it is not empty.
    bool Finish(const LineSink& sink);
    // 1-based number of the first line over 257 bytes; 0: none so far.
    size_t LongLine() const { return longLine_; }
    // Where the next byte goes: its 1-based line and column.
    size_t Line() const { return number_; }
    size_t Column() const { return line_.size() + 1; }

private:
    bool EndLine(const LineSink& sink);

    std::string line_;
    uint32_t sum_ = 0;
    size_t number_ = 1;
    size_t longLine_ = 0;
    uint8_t pairEnd_ = 0;  // the line-end byte that would complete the last line end
};

// Reads the open file `file` of `fileSize` bytes in 128-byte pieces and
// sends its lines (progress after every piece), sets the bar to 100 and
// sends "OVER\r". The file is read from its start. A file `fromUtf8` goes
// out as Windows-1250 without its byte-order mark.
bool SendLookupLines(LinkEnvironment& env, FILE* file, uint64_t fileSize, bool fromUtf8 = false);

// The common flow of both downloads: prepare the port, run `transfer` and
// ask whether to retry until it succeeds or the user says No, close the port
// with its input discarded. A stop or a hung-up port ends it without the
// question.
DownloadResult RunDownload(const LinkRequest& request, LinkEnvironment& env,
                           const std::function<bool()>& transfer);

inline constexpr const char* kProgressText = "Nahrávám...   ";

// One attempt of either download after the greeting: the progress window
// (showing `text`) around `send`, then the success message when it succeeded.
bool TransferWithProgress(LinkEnvironment& env, const std::function<bool()>& send,
                          const std::string& text = kProgressText);

}  // namespace zemlix
