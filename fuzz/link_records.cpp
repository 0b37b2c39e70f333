// The data receipt's request and record readers over arbitrary terminal bytes.
#include <cstdlib>

#include "LinkFuzzing.h"
#include "link/Receive.h"

using namespace zemlix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::VirtualClock clock;
    testing::FakePort port(clock);
    fuzzing::FeedPort(port, data, size);
    fuzzing::FuzzPlatform ui;
    LineSettings line;
    LinkEnvironment env{port, clock, ui, line};
    long stored = 0;
    const bool requested = RequestRecords(env);
    if (requested) {
        const RecordsOutcome outcome = ReceiveRecords(env, [&](const std::string& record) {
            // Data bytes and CR LF: never more than 251 data bytes, no CR among them.
            if (record.size() < 2 || record.size() > 253 || record.compare(record.size() - 2, 2, "\r\n") != 0 ||
                record.find('\r') != record.size() - 2) {
                std::abort();
            }
            ++stored;
            return true;
        });
        if (outcome.records != stored) std::abort();
    }
    for (size_t i = 0; i + 1 < size && i < 300; ++i) {
        const std::string record(reinterpret_cast<const char*>(data), i + 1);
        CheckRecord(record, data[size - 1] % 10);
    }
    return 0;
}
