#pragma once
// Termination requests (SIGTERM, the session's end) that arrive while the
// program cannot take them: during the start-up sequence, or while a command
// runs and waits in a nested event loop (a message box, the busy window, a
// module call). They wait until the start-up sequence is done and the
// outermost command has returned, and then run the normal close, with its
// save question.
#include <functional>

namespace orva {

class TerminationRequests {
  public:
    // `close` is the normal close of the main window.
    explicit TerminationRequests(std::function<void()> close) : close_(std::move(close)) {}

    // Closes now when the program can take it, or as soon as it can.
    void request();
    // The start-up sequence is done; a request that came meanwhile runs now.
    void startUpDone();
    bool pending() const { return pending_; }

    // Held for the time a command runs; commands may nest.
    class [[nodiscard]] Command {
      public:
        explicit Command(TerminationRequests& owner) : owner_(owner) { ++owner_.depth_; }
        ~Command() { owner_.leave(); }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

      private:
        TerminationRequests& owner_;
    };
    Command command() { return Command(*this); }

  private:
    void leave();
    void runIfFree();

    std::function<void()> close_;
    bool startedUp_ = false;
    bool pending_ = false;
    int depth_ = 0;
};

}  // namespace orva
