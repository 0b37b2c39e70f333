#include "link/Download.h"
#include "model/DownloadImage.h"
#include "model/FormRecord.h"
#include "model/Template.h"

namespace zemlix {

DownloadResult DownloadTemplate(TemplateStore& store, const LinkRequest& request, LinkEnvironment& env) {
    return RunDownload(request, env, [&] {
        return TransferWithProgress(env, [&] {
            // Every attempt cleans the Template in place and builds the image
            // afresh from it.
            NormaliseForms(store.tmpl.forms);
            PrepareForDownload(store.tmpl);
            DownloadImage image{};
            BuildDownloadImage(store.tmpl, image);
            return SendTemplateFrames(env, image.data());
        });
    });
}

}  // namespace zemlix
