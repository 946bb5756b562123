// Jobs on a thread of their own while the windows keep answering.
#include "thread_work_runner.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace orva::gui {

void ThreadWorkRunner::Run(const std::function<void()>& job, const std::function<void()>& tick) {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    QEventLoop loop;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        tick();
        if (done.load()) loop.quit();
    });
    turn.start(kTickMs);
    std::thread worker([&] {
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    });
    // The input the user gives meanwhile is held by the busy window; what
    // the job asks is asked from the tick. A quit of the application ends
    // every running loop: this one turns on until the job has ended.
    while (!done.load()) loop.exec();
    worker.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace orva::gui
