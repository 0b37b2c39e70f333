// Arbitrary text given to the JSON import as `zemlix-cli import` gives it:
// whatever it is, the import refuses it or makes a template of it, and a
// template it makes can be saved. The import's reader takes exactly the
// texts the JSON library takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/JsonText.h"
#include "model/TemplateFile.h"
#include "model/TemplateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zemlix;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonDocument document;
    if (ReadJson(text, document) != Json::accept(text)) std::abort();
    static Template t;
    t = Template{};
    const JsonImportResult result = TemplateFromJsonText(text, t);
    if (!result.ok && result.error.empty()) std::abort();
    if (result.ok && SerialiseTemplate(t).size() != kTemplateFileSize) std::abort();
    return 0;
}
