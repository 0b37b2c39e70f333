// The download's reply reader and frame sender over arbitrary terminal bytes.
#include <cstdlib>

#include "LinkFuzzing.h"
#include "link/Download.h"

using namespace zemlix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::VirtualClock clock;
    testing::FakePort port(clock);
    fuzzing::FeedPort(port, data, size);
    fuzzing::FuzzPlatform ui;
    LineSettings line;
    // Replies until the input is used up: each at most 12 bytes, each within
    // its 3000 ms limit plus the last chunk's delay.
    for (int i = 0; i < 64 && !port.Drained(); ++i) {
        const uint64_t start = clock.now;
        const std::string reply = ReadReply(port, clock);
        if (reply.size() > 12 || clock.now - start > 3000 + 255 * 8) std::abort();
    }
    testing::FakePort again(clock);
    fuzzing::FeedPort(again, data, size);
    LinkEnvironment env{again, clock, ui, line};
    GreetTerminal(env);
    SendFrame(env, "frame");
    return 0;
}
