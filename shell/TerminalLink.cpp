#include "shell/TerminalLink.h"

namespace zemlix {

void SerialTerminalLink::DownloadTemplate(TemplateStore& store, const LinkRequest& request, LineSettings& line) {
    LinkEnvironment env{port_, clock_, ui_, line};
    zemlix::DownloadTemplate(store, request, env);
}

void SerialTerminalLink::DownloadLookupFile(const LinkRequest& request, LineSettings& line) {
    LinkEnvironment env{port_, clock_, ui_, line};
    zemlix::DownloadLookupFile(request, env);
}

void SerialTerminalLink::ReceiveData(const LinkRequest& request, LineSettings& line) {
    LinkEnvironment env{port_, clock_, ui_, line};
    zemlix::ReceiveData(request, env);
}

}  // namespace zemlix
