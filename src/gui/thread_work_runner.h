#pragma once
// The window system's WorkRunner: the job on its own thread while this
// thread's event loop keeps turning.
#include "platform/work_aside.h"

namespace orva::gui {

class ThreadWorkRunner final : public WorkRunner {
  public:
    // How often the waiting thread hands over the job's reports and calls.
    static constexpr int kTickMs = 15;
    void Run(const std::function<void()>& job, const std::function<void()>& tick) override;
};

}  // namespace orva::gui
