#pragma once
// Runs a piece of user-interface work on the thread that owns `context`.
// Called from a worker (a transfer), the worker waits until the work is done
// on the user-interface thread, whose event loop keeps running meanwhile.
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <type_traits>
#include <utility>

namespace zemlix {

template <typename Work>
auto RunOnGuiThread(QObject* context, Work&& work) -> std::invoke_result_t<Work> {
    using Result = std::invoke_result_t<Work>;
    if (QThread::currentThread() == context->thread()) return work();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            context, [&result, &work] { result = work(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

}  // namespace zemlix
