#pragma once
// How the open template is named to the user.
#include <string>

#include "model/Template.h"

namespace zemlix {

// Whether currentFileName names a file: it is neither empty nor the marker.
inline bool HasFileName(const TemplateStore& store) {
    return !store.currentFileName.empty() && store.currentFileName != kNoLastFile;
}

// The file's name without its folder, or "Nový" for a template not yet saved.
std::string TemplateName(const TemplateStore& store);

}  // namespace zemlix
