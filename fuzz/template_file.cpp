// The template loader over arbitrary file bytes, then everything that later
// reads the loaded records: the passes, the download image and a save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/DownloadImage.h"
#include "model/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zemlix;
    static Template t;
    ResetNewTemplate(t);
    if (LoadTemplateBytes(t, data, size).status != LoadStatus::Loaded) return 0;

    // Whatever was loaded is written back unchanged, leadFlag apart.
    const std::vector<uint8_t> saved = SerialiseTemplate(t);
    const size_t lead = offsetof(Template, terminalSettings);
    if (std::memcmp(saved.data() + 10, data + 10, lead - 10) != 0) std::abort();
    if (saved[lead] != (data[lead] > 1 ? 1 : data[lead])) std::abort();
    if (std::memcmp(saved.data() + lead + 1, data + lead + 1, kTemplateLayoutSize - lead - 1) != 0) std::abort();

    PruneRowProperties(t.forms);
    NormaliseForms(t.forms);
    LayoutExtensionRows(t.forms);
    for (LookupRecord& lookup : t.lookups) ComputeDelimitedLayout(lookup);
    PrepareForSimulation(t);
    NormaliseForms(t.forms);
    PrepareForDownload(t);
    static DownloadImage image;
    BuildDownloadImage(t, image);
    for (size_t i = kDownloadImageUsed; i < image.size(); ++i) {
        if (image[i] != 0) std::abort();
    }
    return 0;
}
