// terminal-peer: the handheld terminal and its infrared cradle, seen from
// their side of the serial line, on a pseudo-terminal. It prints
// "PTY <slave path>" on standard output once the line is ready, then serves
// until it is terminated.
//
// Cradle: it listens at its own speed (the speed the program has set on the
// line is read from the pty with every byte); a byte sent at another speed
// is lost. While no terminal exchange is going on it echoes the probe 0x0F
// and takes the speed change 0x07, code '2'..'6', 'Q'.
// Terminal: "KESTRA\r" is answered "ACK\r" and followed either by 200
// template frames (100 bytes, checksum high and low, block number) or by
// lookup lines (line, checksum high and low with 0x0D sent as 0x0E, CR)
// ended by "OVER\r"; "READ\r" starts the records (sequence byte, data,
// checksum low and high with 0x0D sent as 0x0E, CR; "ACK\r" or "NAK\r" back;
// "OVER\r" at the end).
//
// The options and faults are listed by --help (kHelp below).
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;


// Everything the command line sets, filled in by Parse and read by Peer through a reference, so it
// must outlive the Peer; defaults give a cradle at 9600, a template session and no faults.
struct Options {
    long cradleSpeed = 9600;   // 0: no cradle
    long irdaSpeed = 0;
    bool expectLookup = false;
    std::string imageFile, lookupFile, recordsFile, logFile;
    bool silent = false;
    int greetFail = 0;
    // Index of a frame or lookup line mapped to how many times it gets the fault reply and the
    // text sent before the CR.
    std::map<long, std::pair<int, std::string>> replyAt;
    std::set<long> fullAt;
    int readReplyCount = 0;
    std::string readReplyText;
    std::set<long> loseAck, badChecksum, badSeq;
    // Both stay at -1 when unset; no record, frame or line index is negative, so -1 never matches.
    long breakAfter = -1;
    long hangUpAt = -1;
    bool lineRate = false;
};

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Sleeps to an absolute monotonic deadline; a signal only restarts the same wait, so an
// interruption never shortens the pause.
void SleepUntilNs(long long deadline) {
    timespec ts{static_cast<time_t>(deadline / 1000000000LL), static_cast<long>(deadline % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

long MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Any speed not listed yields 0, which matches no cradle or link speed, so bytes at such a speed
// are dropped as lost.
long BaudOf(speed_t s) {
    switch (s) {
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        default: return 0;
    }
}

class Peer {
public:
    // Records are read one per line; getline removes only the LF, so every other byte of the line
    // stays in the record's data.
    Peer(const Options& o, int master) : opt_(o), master_(master) {
        cradleSpeed_ = o.cradleSpeed;
        if (!o.recordsFile.empty()) {
            std::ifstream in(o.recordsFile, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) records_.push_back(line);
        }
        if (!o.logFile.empty()) log_ = std::fopen(o.logFile.c_str(), "w");
    }
    ~Peer() {
        if (log_) std::fclose(log_);
    }

    // Takes the bytes of one read, all sent at the line's current speed.
    void Take(const Bytes& bytes) {
        lastByteMs_ = MonotonicMs();
        // The program pauses before it changes speed and changes it only
        // between exchanges, so the speed is sampled outside a session and
        // kept from the greeting to the session's end.
        if (mode_ == Mode::Idle) {
            termios tio{};
            // If tcgetattr fails the speed becomes 0, so every byte of this read is logged as
            // lost.
            lineSpeed_ = tcgetattr(master_, &tio) == 0 ? BaudOf(cfgetospeed(&tio)) : 0;
        }
        // The last byte of the read is taken when the line has carried it.
        PaceLine(rxFreeNs_, bytes.size());
        for (char c : bytes) TakeByte(static_cast<uint8_t>(c), lineSpeed_);
    }

    // Called when nothing arrived for a while: a greeting that came while
    // frames were expected, and a session the program abandoned.
    void Quiet() {
        // A greeting sent just after FULL or a finished session can land in Template mode; it is
        // only 7 bytes, never reaching the 103 a frame needs, so it is picked up here once the
        // line goes quiet.
        if (mode_ == Mode::Template && frame_ == "KESTRA\r") {
            frame_.clear();
            Greeting();
            return;
        }
        // After more than 1000 ms without a byte an open session is dropped, so the next greeting
        // or request starts fresh instead of being read as part of a frame.
        if (mode_ != Mode::Idle && MonotonicMs() - lastByteMs_ > 1000) {
            Log("session abandoned");
            mode_ = Mode::Idle;
            frame_.clear();
            line_.clear();
        }
    }
    // Lets main block on poll forever while idle and wake every 20 ms during a session so Quiet
    // can run.
    bool WantsQuietCheck() const { return mode_ != Mode::Idle; }

private:
    enum class Mode { Idle, Template, Lookup, Records };

    void Log(const std::string& what) {
        if (!log_) return;
        std::fprintf(log_, "%s\n", what.c_str());
        std::fflush(log_);
    }

    // With --line-rate: waits until `count` more bytes have crossed a line
    // that is free from `freeNs` on (10 bits a byte at the line's speed).
    void PaceLine(long long& freeNs, size_t count) {
        if (!opt_.lineRate || lineSpeed_ <= 0) return;
        const long long now = MonotonicNs();
        // The bytes start when the line is free or now, whichever is later; for example 96 bytes
        // at 9600 bps add 96*10*1e9/9600 ns, which is 100 ms. Multiplying before dividing keeps
        // the nanoseconds exact.
        freeNs = std::max(freeNs, now) + static_cast<long long>(count) * 10 * 1000000000LL / lineSpeed_;
        SleepUntilNs(freeNs);
    }

    // With --hang-up-at: the emulator ends at frame, line or record `index`,
    // closing its side of the line.
    void HangUpAt(long index) {
        if (index != opt_.hangUpAt) return;
        Log("terminal: hangs up at " + std::to_string(index));
        // _Exit skips destructors and stdio flushing; Log flushes after every line, so the log is
        // already complete on disk.
        std::_Exit(0);
    }

    void Send(const Bytes& bytes) {
        PaceLine(txFreeNs_, bytes.size());
        size_t done = 0;
        while (done < bytes.size()) {
            // The master is non-blocking: on EAGAIN, EINTR or a zero write it waits up to 100 ms
            // for room and retries, and on any other error it gives up on the rest of the bytes.
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd p{master_, POLLOUT, 0};
                poll(&p, 1, 100);
            }
        }
    }

    void TakeByte(uint8_t b, long speed) {
        // Bytes reach the cradle only between sessions and with no terminal line half-built, so a
        // 0x0F or 0x07 inside a terminal line stays part of that line.
        const bool cradleIdle = cradleSpeed_ != 0 && mode_ == Mode::Idle && line_.empty();
        // Once a speed change has begun (stage 1 or 2) every following byte goes to the cradle
        // whatever its value, until the change sequence ends.
        if (cradleIdle && (cradleStage_ != 0 || b == 0x0F || b == 0x07)) {
            if (speed != cradleSpeed_) {
                Log("cradle: byte lost at " + std::to_string(speed));
                return;
            }
            Cradle(b);
            return;
        }
        // With a cradle the terminal is reached through it at the cradle's speed; without one the
        // line must run at the --irda speed.
        const long linkSpeed = cradleSpeed_ != 0 ? cradleSpeed_ : opt_.irdaSpeed;
        if (speed != linkSpeed) {
            Log("terminal: byte lost at " + std::to_string(speed));
            return;
        }
        switch (mode_) {
            case Mode::Idle: IdleByte(b); break;
            case Mode::Template: TemplateByte(b); break;
            case Mode::Lookup: LookupByte(b); break;
            case Mode::Records: RecordAnswerByte(b); break;
        }
    }

    // Stage 0 echoes a probe, or takes 0x07 and moves to stage 1; stage 1 takes the code; stage 2
    // takes the confirmation. Any byte at stage 2 returns to stage 0.
    void Cradle(uint8_t b) {
        switch (cradleStage_) {
            case 0:
                if (b == 0x0F) {
                    Log("cradle: probe answered at " + std::to_string(cradleSpeed_));
                    Send(Bytes(1, 0x0F));
                } else {
                    cradleStage_ = 1;
                }
                return;
            case 1: {
                static const long speeds[] = {9600, 19200, 38400, 57600, 115200};
                // Code '4', for example, is index 2 and selects 38400; any other code leaves 0, so
                // the change is refused at stage 2.
                pendingSpeed_ = b >= '2' && b <= '6' ? speeds[b - '2'] : 0;
                cradleStage_ = 2;
                return;
            }
            default:
                // The new speed applies only from the next byte on, so the 'Q' itself must still
                // arrive at the old speed.
                if (b == 'Q' && pendingSpeed_ != 0) {
                    cradleSpeed_ = pendingSpeed_;
                    Log("cradle: now at " + std::to_string(cradleSpeed_));
                }
                cradleStage_ = 0;
        }
    }

    void IdleByte(uint8_t b) {
        line_ += static_cast<char>(b);
        if (b != '\r') {
            // Input without a CR is cut off at 300 bytes so noise cannot build an endless line.
            if (line_.size() > 300) line_.clear();
            return;
        }
        const Bytes line = line_;
        line_.clear();
        if (line == "KESTRA\r") Greeting();
        else if (line == "READ\r") ReadRequest();
        else Log("terminal: ignored a line of " + std::to_string(line.size()) + " bytes");
    }

    void Greeting() {
        // Every greeting counts, even with --silent, so --greet-fail N refuses greetings 1 to N
        // and the greeting after them is accepted.
        ++greetings_;
        Log("terminal: greeting " + std::to_string(greetings_));
        if (opt_.silent) return;
        if (greetings_ <= opt_.greetFail) return Send("NAK\r");
        Send("ACK\r");
        frame_.clear();
        line_.clear();
        nextBlock_ = 0;
        lookupLines_.clear();
        mode_ = opt_.expectLookup ? Mode::Lookup : Mode::Template;
        // The image starts as 20000 zero bytes, 200 blocks of 100, and fills in as frames are
        // accepted.
        image_.assign(20000, 0);
    }

    // The reply to frame or line `index` that passed its checks; empty: ACK.
    Bytes FaultReply(long index) {
        auto at = opt_.replyAt.find(index);
        // The per-index counter lets frame or line K get TEXT on its first N arrivals; because
        // nothing is stored, nextBlock_ or the line count does not move and the same K is expected
        // again.
        if (at != opt_.replyAt.end() && replied_[index] < at->second.first) {
            ++replied_[index];
            return at->second.second + "\r";
        }
        if (opt_.fullAt.count(index) && !fullSent_.count(index)) {
            fullSent_.insert(index);
            // FULL also ends the session, so the frames that follow go to IdleByte and are ignored
            // as lines.
            mode_ = Mode::Idle;
            return "FULL\r";
        }
        return Bytes();
    }

    void TemplateByte(uint8_t b) {
        frame_ += static_cast<char>(b);
        // Frames are taken by count (100 data bytes, checksum high, checksum low, block number),
        // not by CR, so their checksum bytes need no escaping.
        if (frame_.size() < 103) return;
        const Bytes f = frame_;
        frame_.clear();
        unsigned sum = 0;
        for (int i = 0; i < 100; ++i) sum += static_cast<uint8_t>(f[i]);
        const unsigned hi = static_cast<uint8_t>(f[100]), lo = static_cast<uint8_t>(f[101]);
        const long block = static_cast<uint8_t>(f[102]);
        // The checksum is the plain sum of the 100 data bytes; a sum of 25500, all bytes 255,
        // gives high 99 and low 156.
        if (hi != sum / 256 || lo != sum % 256) {
            Log("terminal: frame " + std::to_string(block) + " bad checksum");
            return Send("ERR\r");
        }
        // A repeat of the block just accepted is answered ACK again without being stored, as the
        // sender repeats a frame when our ACK went missing.
        if (block == nextBlock_ - 1) return Send("ACK\r");  // our ACK was lost
        if (block != nextBlock_) {
            Log("terminal: frame " + std::to_string(block) + " out of order");
            return Send("ERR\r");
        }
        HangUpAt(block);
        const Bytes fault = FaultReply(block);
        if (!fault.empty()) return Send(fault);
        // block equals nextBlock_ here, which stays below 200, so the copy stays inside the
        // 20000-byte image.
        std::memcpy(&image_[block * 100], f.data(), 100);
        ++nextBlock_;
        if (nextBlock_ == 200) {
            WriteFile(opt_.imageFile, Bytes(image_.begin(), image_.end()));
            Log("terminal: template stored");
            mode_ = Mode::Idle;
        }
        Send("ACK\r");
    }

    void LookupByte(uint8_t b) {
        line_ += static_cast<char>(b);
        if (b != '\r') return;
        const Bytes f = line_;
        line_.clear();
        // A greeting in the middle of a lookup transfer restarts the session and discards the
        // lines taken so far.
        if (f == "KESTRA\r") return Greeting();
        if (f == "OVER\r") {
            Bytes all;
            for (const Bytes& l : lookupLines_) all += l + "\n";
            WriteFile(opt_.lookupFile, all);
            Log("terminal: lookup file stored, " + std::to_string(lookupLines_.size()) + " lines");
            mode_ = Mode::Idle;
            return Send("ACK\r");
        }
        // A line shorter than checksum high, low and CR cannot be checked; a lone CR, one byte, is
        // answered ERR.
        if (f.size() < 3) return Send("ERR\r");
        const Bytes data = f.substr(0, f.size() - 3);
        unsigned sum = 0;
        for (char c : data) sum += static_cast<uint8_t>(c);
        // A checksum byte of 0x0D is sent as 0x0E so it cannot end the line early; for example a
        // sum of 0x010D must arrive as 0x01, 0x0E.
        auto wire = [](unsigned v) { return v == 0x0D ? 0x0Eu : v; };
        if (static_cast<uint8_t>(f[f.size() - 3]) != wire((sum >> 8) & 0xFF) ||
            static_cast<uint8_t>(f[f.size() - 2]) != wire(sum & 0xFF)) {
            Log("terminal: lookup line bad checksum");
            return Send("ERR\r");
        }
        // The index used for hang-up and faults is the number of lines accepted so far, so a line
        // answered with a fault keeps the same index when it comes again.
        HangUpAt(static_cast<long>(lookupLines_.size()));
        const Bytes fault = FaultReply(static_cast<long>(lookupLines_.size()));
        if (!fault.empty()) return Send(fault);
        lookupLines_.push_back(data);
        Send("ACK\r");
    }

    void ReadRequest() {
        ++requests_;
        Log("terminal: request " + std::to_string(requests_));
        if (opt_.silent) return;
        // The first N requests get the fault text and the peer stays idle; the request after them
        // starts sending records.
        if (requests_ <= opt_.readReplyCount) return Send(opt_.readReplyText + "\r");
        Send("ACK\r");
        mode_ = Mode::Records;
        nextRecord_ = 0;
        acked_ = 0;
        // The set of first sends is cleared for each request, so the checksum and sequence faults
        // hit their record once per request; ackLost_ is not cleared, so a lost ACK happens once
        // per run.
        firstSends_.clear();
        SendRecord();
    }

    Bytes FrameRecord(int sequence, const Bytes& data, int sumDelta) {
        Bytes r(1, static_cast<char>(sequence));
        r += data;
        unsigned sum = 0;
        for (char c : r) sum += static_cast<uint8_t>(c);
        // The sum covers the sequence byte and the data; a delta of 1 makes the checksum off by
        // one for --bad-checksum. Low byte goes out first, then high, each with 0x0D sent as 0x0E.
        sum = (sum + sumDelta) & 0xFFFF;
        auto wire = [](unsigned v) { return static_cast<char>(v == 0x0D ? 0x0E : v); };
        r += wire(sum & 0xFF);
        r += wire(sum >> 8);
        r += '\r';
        return r;
    }

    void SendRecord() {
        // Breaking off leaves the program with no record and no OVER, as if the terminal had
        // fallen silent.
        if (opt_.breakAfter >= 0 && acked_ >= opt_.breakAfter) {
            Log("terminal: breaks off");
            mode_ = Mode::Idle;
            return;
        }
        if (nextRecord_ >= static_cast<long>(records_.size())) {
            Log("terminal: all records sent");
            mode_ = Mode::Idle;
            return Send("OVER\r");
        }
        const long k = nextRecord_;
        HangUpAt(k);
        const bool first = firstSends_.insert(k).second;
        // Sequence numbers cycle 0 to 9; --bad-seq on record 3, for example, sends 8 on its first
        // try.
        int sequence = static_cast<int>(k % 10);
        int delta = 0;
        if (first && opt_.badSeq.count(k)) sequence = (sequence + 5) % 10;
        if (first && opt_.badChecksum.count(k)) delta = 1;
        Send(FrameRecord(sequence, records_[k], delta));
    }

    void RecordAnswerByte(uint8_t b) {
        line_ += static_cast<char>(b);
        if (b != '\r') return;
        const Bytes answer = line_;
        line_.clear();
        // A new READ during the records restarts them from record 0.
        if (answer == "READ\r") return ReadRequest();
        if (answer == "ACK\r") {
            // A lost ACK is treated as not received, so the same record is sent once more.
            if (opt_.loseAck.count(nextRecord_) && !ackLost_.count(nextRecord_)) {
                ackLost_.insert(nextRecord_);
                Log("terminal: ACK of record " + std::to_string(nextRecord_) + " lost");
            } else {
                ++nextRecord_;
                ++acked_;
            }
        }
        // Any answer other than an accepted ACK, NAK included, makes the same record go out again.
        SendRecord();
    }

    static void WriteFile(const std::string& path, const Bytes& bytes) {
        if (path.empty()) return;
        // The data is written to a side file and renamed over the target, so a reader sees either
        // the old file or the complete new one; an empty path means the option was not given and
        // nothing is written.
        const std::string temp = path + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::rename(temp.c_str(), path.c_str());
    }

    const Options& opt_;
    int master_;
    FILE* log_ = nullptr;
    Mode mode_ = Mode::Idle;
    long cradleSpeed_ = 0;
    long lineSpeed_ = 0;
    // 0 between speed changes, 1 after 0x07, 2 after the speed code.
    int cradleStage_ = 0;
    long pendingSpeed_ = 0;
    Bytes line_, frame_;
    long lastByteMs_ = 0;
    long long rxFreeNs_ = 0, txFreeNs_ = 0;  // when each direction of the line is free (--line-rate)
    int greetings_ = 0, requests_ = 0;
    long nextBlock_ = 0;
    std::vector<uint8_t> image_;
    std::vector<Bytes> lookupLines_;
    // How many times each index has already received its --reply-at text.
    std::map<long, int> replied_;
    std::set<long> fullSent_;
    std::vector<Bytes> records_;
    long nextRecord_ = 0, acked_ = 0;
    // Records sent at least once in this request, and records whose ACK was already dropped once.
    std::set<long> firstSends_, ackLost_;
};

const char kHelp[] =
    "usage: terminal-peer [OPTIONS]\n"
    "\n"
    "Emulates the terminal and its infrared cradle on a pseudo-terminal; prints\n"
    "\"PTY <path>\" once the line is ready, then serves until terminated.\n"
    "\n"
    "Options:\n"
    "  --cradle BPS          a cradle starting at BPS (the default: 9600)\n"
    "  --irda BPS            no cradle; the line must run at BPS\n"
    "  --expect template|lookup   what follows a greeting (default template)\n"
    "  --image FILE          the assembled 20000-byte image, written after block 199\n"
    "  --lookup FILE         the lookup lines taken, each followed by LF, written after \"OVER\\r\"\n"
    "  --records FILE        the records to send: the data of one record per LF-ended line\n"
    "  --log FILE            one line per event\n"
    "  --line-rate           bytes take as long as on a real line: 10 bits a byte at the\n"
    "                        speed the program set, both ways\n"
    "  --help                this text\n"
    "\n"
    "Faults:\n"
    "  --silent              the terminal never answers (the cradle still does)\n"
    "  --greet-fail N        the first N greetings are answered \"NAK\\r\"\n"
    "  --reply-at K:N:TEXT   frame or lookup line K is answered TEXT+CR its first N times\n"
    "  --full-at K           frame or lookup line K is answered \"FULL\\r\"\n"
    "  --read-reply N:TEXT   the first N requests are answered TEXT+CR\n"
    "  --lose-ack K          record K is sent once more after its ACK\n"
    "  --bad-checksum K      record K goes out first with a wrong checksum\n"
    "  --bad-seq K           record K goes out first with a wrong sequence number\n"
    "  --break-after K       after K records were acknowledged the terminal falls silent\n"
    "  --hang-up-at K        at frame, lookup line or record K the line hangs up (the\n"
    "                        emulator ends, as when the cradle is unplugged)\n";

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr, "terminal-peer: %s\n", why);
    std::exit(1);
}

long Number(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Any character after the digits rejects the value and ends the program with status 1.
    if (!end || *end) Usage("a number was expected");
    return v;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        }
        // --cradle and --irda both set the cradle speed, so whichever comes later on the command
        // line wins.
        if (a == "--cradle") o.cradleSpeed = Number(value());
        else if (a == "--irda") o.irdaSpeed = Number(value()), o.cradleSpeed = 0;
        else if (a == "--expect") o.expectLookup = std::string(value()) == "lookup";
        else if (a == "--image") o.imageFile = value();
        else if (a == "--lookup") o.lookupFile = value();
        else if (a == "--records") o.recordsFile = value();
        else if (a == "--log") o.logFile = value();
        else if (a == "--silent") o.silent = true;
        else if (a == "--greet-fail") o.greetFail = static_cast<int>(Number(value()));
        else if (a == "--full-at") o.fullAt.insert(Number(value()));
        else if (a == "--lose-ack") o.loseAck.insert(Number(value()));
        else if (a == "--bad-checksum") o.badChecksum.insert(Number(value()));
        else if (a == "--bad-seq") o.badSeq.insert(Number(value()));
        else if (a == "--break-after") o.breakAfter = Number(value());
        else if (a == "--hang-up-at") o.hangUpAt = Number(value());
        else if (a == "--line-rate") o.lineRate = true;
        else if (a == "--reply-at" || a == "--read-reply") {
            const std::string v = value();
            const size_t c1 = v.find(':');
            // "5:2:BUSY" gives c1 = 1 and c2 = 3: frame 5 is answered BUSY twice. --read-reply
            // uses one colon, so "3:WAIT" answers the first 3 requests WAIT; text after the last
            // separator used may contain colons.
            const size_t c2 = a == "--reply-at" ? v.find(':', c1 + 1) : c1;
            if (c1 == std::string::npos || c2 == std::string::npos) Usage("bad fault value");
            if (a == "--reply-at") {
                o.replyAt[Number(v.substr(0, c1).c_str())] = {
                    static_cast<int>(Number(v.substr(c1 + 1, c2 - c1 - 1).c_str())), v.substr(c2 + 1)};
            } else {
                o.readReplyCount = static_cast<int>(Number(v.substr(0, c1).c_str()));
                o.readReplyText = v.substr(c1 + 1);
            }
        } else {
            Usage(("unknown option " + a + " (terminal-peer --help lists them)").c_str());
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    // O_NONBLOCK is needed because Send and the read loop rely on EAGAIN instead of blocking.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Usage("no pseudo-terminal");
    const char* slaveName = ptsname(master);
    if (!slaveName) Usage("no pseudo-terminal name");
    const std::string slave = slaveName;
    // Held open so the program can close and reopen the port without the
    // line hanging up. The program sets the line; the peer never does.
    const int keepOpen = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keepOpen < 0) Usage("cannot open the slave side");

    Peer peer(options, master);
    // The path is printed only after the Peer has loaded its records and opened its log, so a
    // driver that waits for this line finds the peer ready.
    std::printf("PTY %s\n", slave.c_str());
    std::fflush(stdout);

    for (;;) {
        pollfd p{master, POLLIN, 0};
        // r is 0 on timeout and on EINTR; both lead to the quiet check.
        const int r = poll(&p, 1, peer.WantsQuietCheck() ? 20 : -1);
        if (r < 0 && errno != EINTR) return 2;
        if (r <= 0) {
            peer.Quiet();
            continue;
        }
        char buffer[512];
        // Up to 512 bytes at a time; a failed or empty read (EAGAIN, for example) is skipped and
        // polling resumes.
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) peer.Take(Bytes(buffer, static_cast<size_t>(n)));
    }
}
