#pragma once
// What every link unit test works with: a virtual clock, a fake port, a
// scripted platform and the run's LineSettings, bundled as a LinkEnvironment;
// and a terminal that answers each write with the next scripted reply.
#include <deque>
#include <string>

#include "FakePlatform.h"
#include "link/FakePort.h"
#include "link/Transfers.h"

namespace zemlix::testing {

struct LinkFixture {
    VirtualClock clock;
    FakePort port{clock};
    FakePlatform ui;
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};

    // Each write is answered by the next reply (an empty one is silence);
    // after the script runs out the terminal is silent.
    std::deque<std::string> replies;
    void AnswerEachWrite() {
        port.peer = [this](FakePort& p, const std::string&) {
            if (replies.empty()) return;
            p.Deliver(replies.front(), 1);
            replies.pop_front();
        };
    }
};

// A record as the terminal frames it: sequence byte, data, checksum low and
// high byte (0x0D sent as 0x0E), CR.
inline std::string TerminalRecord(int sequence, const std::string& data) {
    std::string r(1, static_cast<char>(sequence));
    r += data;
    unsigned sum = 0;
    for (unsigned char c : r) sum += c;
    auto wire = [](unsigned b) { return static_cast<char>(b == 0x0D ? 0x0E : b); };
    r += wire(sum & 0xFF);
    r += wire((sum >> 8) & 0xFF);
    r += '\r';
    return r;
}

}  // namespace zemlix::testing
