/*
 * Runs long work on a thread of its own while a nested event loop keeps the event thread
 * responsive, and lets that work call back and wait.
 */
#include "platform/framework/EventThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace vorn {

namespace {

thread_local bool tWorkOffEventThread = false;

} // namespace

bool onEventThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

bool inWorkOffEventThread() { return tWorkOffEventThread; }

void runOffEventThread(const std::function<void()>& work) {
    // Work started from within such work also runs in place, on the worker.
    if (!QCoreApplication::instance() || !onEventThread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        tWorkOffEventThread = true;
        try {
            work();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is carried
            // across and read only after the join.
            failure = std::current_exception();
        }
        // Queued, so the loop ends even when the work ended before it began.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

void runOnEventThread(const std::function<void()>& call) {
    if (onEventThread()) {
        call();
        return;
    }
    // Blocks until the event thread has run the call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}

} // namespace vorn
