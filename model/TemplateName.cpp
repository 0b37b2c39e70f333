/*
 * Names the open template from its file name, or with a message text while it has none.
 */
#include "model/TemplateName.h"

#include "base/MessageText.h"

namespace zemlix {

std::string TemplateName(const TemplateStore& store) {
    if (!HasFileName(store)) return MessageText(kTextNewTemplate);
    const size_t slash = store.currentFileName.find_last_of('/');
    // A name without '/' is returned whole; "dir/a" gives "a".
    return slash == std::string::npos ? store.currentFileName : store.currentFileName.substr(slash + 1);
}

}  // namespace zemlix
