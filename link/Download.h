#pragma once
// The download exchanges: greeting, replies, acknowledged frames, the
// template frames and the lookup-file frames, and the command flow with its
// retry question that both downloads share.
#include <array>
#include <cstdint>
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
std::string ReadReply(SerialPort& port, Clock& clock);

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

// One line of a lookup file as it goes out: the line's bytes, its checksum
// (high, low; 0x0D sent as 0x0E) and CR.
struct LookupFrame {
    std::string frame;
    size_t end = 0;          // offset in the file just past the line's CR
    bool lastWithoutCr = false;
};

struct LookupLines {
    std::vector<LookupFrame> frames;
    size_t longLine = 0;     // 1-based number of the first line over 257 bytes; 0: none
};

// Splits a lookup file into frames: LF is dropped, CR ends a line, a last
// line without CR is kept when it is not empty.
LookupLines SplitLookupLines(const std::string& file);

// Sends the lines (progress after every 128-byte piece of the file), sets
// the bar to 100 and sends "OVER\r".
bool SendLookupLines(LinkEnvironment& env, const LookupLines& lines, size_t fileSize);

// The common flow of both downloads: prepare the port, run `transfer` and
// ask whether to retry until it succeeds or the user says No, close the port
// with its input discarded.
DownloadResult RunDownload(const LinkRequest& request, LinkEnvironment& env,
                           const std::function<bool()>& transfer);

// One attempt of either download after the greeting: the progress window
// around `send`, then the success message when it succeeded.
bool TransferWithProgress(LinkEnvironment& env, const std::function<bool()>& send);

}  // namespace zemlix
