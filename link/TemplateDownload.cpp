/*
 * Sends the template image through RunDownload, with progress reported while its frames go out.
 */
#include "link/Download.h"

namespace zemlix {

DownloadResult DownloadTemplate(const DownloadImage& image, const LinkRequest& request, LinkEnvironment& env) {
    return RunDownload(request, env, [&] {
        return TransferWithProgress(env, [&] { return SendTemplateFrames(env, image.data()); });
    });
}

}  // namespace zemlix
