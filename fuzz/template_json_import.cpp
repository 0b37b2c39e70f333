// Arbitrary text given to the JSON import as `zemlix-cli import` gives it:
// whatever it is, the import refuses it or makes a template of it, and a
// template it makes can be saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/TemplateFile.h"
#include "model/TemplateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zemlix;
    const Json json = Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    static Template t;
    t = Template{};
    if (!TemplateFromJson(json, t).ok) return 0;
    if (SerialiseTemplate(t).size() != kTemplateFileSize) std::abort();
    return 0;
}
