// Jobs run aside from the windows' thread, their progress and their
// questions handed back to it.
#include "platform/work_aside.h"

namespace orva {

namespace {
// The aside whose job runs on this thread, if any.
thread_local const WorkAside* jobOfThisThread = nullptr;
}  // namespace

bool WorkAside::InJob() const {
    return jobOfThisThread == this;
}

void WorkAside::Run(const std::function<void()>& job) {
    if (runner_ == nullptr || running_.load()) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progressPending_ = false;
        abort_ = false;
    }
    running_ = true;
    struct Done {
        std::atomic<bool>& running;
        ~Done() { running = false; }
    } done{running_};
    const std::thread::id owner = std::this_thread::get_id();
    runner_->Run(
        [this, &job, owner] {
            // A runner without threads runs the job here: it is then no job
            // aside, and its calls need no handing over.
            const bool aside = std::this_thread::get_id() != owner;
            if (aside) jobOfThisThread = this;
            struct Leave {
                bool aside;
                ~Leave() {
                    if (aside) jobOfThisThread = nullptr;
                }
            } leave{aside};
            job();
        },
        [this] { Tick(); });
    // What the job reported last is shown before the caller goes on.
    Tick();
}

bool WorkAside::Progress(const std::string& text, double fraction) {
    if (!InJob()) return busy_.BUSY(text, fraction, 0);
    std::lock_guard<std::mutex> lock(mutex_);
    progressPending_ = true;
    progressText_ = text;
    progressFraction_ = fraction;
    return !abort_.load();
}

void WorkAside::OnOwner(const std::function<void()>& call) {
    if (!InJob()) {
        call();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    call_ = &call;
    callDone_ = false;
    answered_.wait(lock, [this] { return callDone_; });
    if (callError_) {
        std::exception_ptr error = callError_;
        callError_ = nullptr;
        std::rethrow_exception(error);
    }
}

void WorkAside::Tick() {
    // A dialog shown by a call turns the event loop again: further reports
    // wait for this turn to end.
    if (ticking_) return;
    ticking_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{ticking_};
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (progressPending_) {
            progressPending_ = false;
            std::string text = progressText_;
            double fraction = progressFraction_;
            lock.unlock();
            if (!busy_.BUSY(text, fraction, 0)) abort_ = true;
            continue;
        }
        if (call_ == nullptr || callTaken_) return;
        const std::function<void()>* call = call_;
        callTaken_ = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            (*call)();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Cleared here, before the job wakes: a later turn must not run it again.
        call_ = nullptr;
        callTaken_ = false;
        callDone_ = true;
        callError_ = error;
        answered_.notify_all();
        return;
    }
}

MsgAnswer OwnerUi::messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                              const std::string& text) {
    return Ask([&] { return ui_.messageBox(icon, buttons, title, text); });
}

std::optional<std::string> OwnerUi::inputBox(const std::string& title, const std::string& prompt,
                                             const std::string& defaultAnswer) {
    return Ask([&] { return ui_.inputBox(title, prompt, defaultAnswer); });
}

bool OwnerUi::openFile(FileDialogRequest& request) {
    return Ask([&] { return ui_.openFile(request); });
}

bool OwnerUi::saveFile(FileDialogRequest& request) {
    return Ask([&] { return ui_.saveFile(request); });
}

bool OwnerUi::chooseFont(FontSpec& font) {
    return Ask([&] { return ui_.chooseFont(font); });
}

std::optional<std::string> OwnerUi::selectFolder(const std::string& title,
                                                 const std::string& start) {
    return Ask([&] { return ui_.selectFolder(title, start); });
}

void OwnerUi::welcome(std::string& userName) {
    aside_.OnOwner([&] { ui_.welcome(userName); });
}

std::optional<int> OwnerUi::chooseItem(const std::string& title,
                                       const std::vector<std::string>& items) {
    return Ask([&] { return ui_.chooseItem(title, items); });
}

}  // namespace orva
