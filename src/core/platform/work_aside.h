#pragma once
// Long file work (copying a project in, reading it, writing it back) run
// aside from the thread that owns the windows, so that they keep painting
// and answering while it runs. The job reports its progress without waiting
// for the windows; what it asks of the user is asked on the owner's thread
// while the job waits for the answer.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

// Runs a job while the calling thread keeps its event loop turning. The
// window system's runner starts a thread for the job and calls `tick` on the
// calling thread at least every few tens of milliseconds until the job has
// ended; then calls it once more. Exceptions of the job reach the caller.
class WorkRunner {
  public:
    virtual ~WorkRunner() = default;
    virtual void Run(const std::function<void()>& job, const std::function<void()>& tick) = 0;
};

// Runs the job on the calling thread: tools without windows and tests.
class InlineWorkRunner final : public WorkRunner {
  public:
    void Run(const std::function<void()>& job, const std::function<void()>& tick) override {
        job();
        tick();
    }
};

class WorkAside {
  public:
    // Without a runner the jobs run on the calling thread. Progress goes to
    // `busy` on the owner's thread.
    WorkAside(WorkRunner* runner, Busy& busy) : runner_(runner), busy_(busy) {}

    // Runs `job` through the runner and returns when it has ended. One job
    // at a time: a job started from inside a job runs at once where it is.
    void Run(const std::function<void()>& job);
    // True while a job runs (on any thread).
    bool running() const { return running_.load(); }

    // Held for the time of a whole operation on the project's files (an
    // open, a save) whose jobs run aside: the windows turn their event loop
    // meanwhile, and the commands that still arrive wait until it is over.
    class [[nodiscard]] Operation {
      public:
        explicit Operation(WorkAside& owner) : owner_(owner) { ++owner_.operations_; }
        ~Operation() { --owner_.operations_; }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

      private:
        WorkAside& owner_;
    };
    Operation operation() { return Operation(*this); }
    // True while a job runs or an operation is in progress: commands wait.
    bool busy() const { return running() || operations_ > 0; }
    // True on the job's own thread while it runs aside.
    bool InJob() const;

    // The busy window's progress: from the job it is handed to the owner's
    // thread at its next turn (only the latest report counts) and answers
    // whether the user has asked to abort so far; elsewhere it goes to the
    // busy window at once. False once the user asked to abort.
    bool Progress(const std::string& text, double fraction);

    // Runs `call` on the owner's thread and waits for it: at once when
    // called there.
    void OnOwner(const std::function<void()>& call);

  private:
    void Tick();

    WorkRunner* runner_;
    Busy& busy_;
    std::atomic<bool> running_{false};
    int operations_ = 0;
    bool ticking_ = false;

    std::mutex mutex_;
    std::condition_variable answered_;
    // The job's call waiting for the owner's thread (one job, so one call).
    const std::function<void()>* call_ = nullptr;
    bool callTaken_ = false;
    bool callDone_ = false;
    std::exception_ptr callError_;
    bool progressPending_ = false;
    std::string progressText_;
    double progressFraction_ = 0;
    std::atomic<bool> abort_{false};
};

// The user's dialogs, asked on the owner's thread whichever thread asks.
class OwnerUi final : public Ui {
  public:
    OwnerUi(Ui& ui, WorkAside& aside) : ui_(ui), aside_(aside) {}

    MsgAnswer messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                         const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultAnswer) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool chooseFont(FontSpec& font) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& start) override;
    void welcome(std::string& userName) override;
    std::optional<int> chooseItem(const std::string& title,
                                  const std::vector<std::string>& items) override;

  private:
    template <class F>
    auto Ask(F&& f) -> decltype(f()) {
        decltype(f()) answer{};
        aside_.OnOwner([&] { answer = f(); });
        return answer;
    }

    Ui& ui_;
    WorkAside& aside_;
};

}  // namespace orva
