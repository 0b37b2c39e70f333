// Any template file that loads: its JSON text, imported again, gives exactly
// the bytes a save of the loaded template writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/TemplateFile.h"
#include "model/TemplateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zemlix;
    static Template loaded;
    static Template imported;
    loaded = Template{};
    ResetNewTemplate(loaded);
    if (LoadTemplateBytes(loaded, data, size).status != LoadStatus::Loaded) return 0;

    if (!TemplateFromJsonText(TemplateJsonText(loaded), imported).ok) std::abort();
    if (SerialiseTemplate(imported) != SerialiseTemplate(loaded)) std::abort();
    return 0;
}
