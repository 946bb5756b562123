#include "app/termination.h"

namespace orva {

void TerminationRequests::request() {
    pending_ = true;
    runIfFree();
}

void TerminationRequests::startUpDone() {
    startedUp_ = true;
    runIfFree();
}

void TerminationRequests::leave() {
    if (--depth_ == 0) runIfFree();
}

void TerminationRequests::runIfFree() {
    if (!pending_ || !startedUp_ || depth_ > 0 || !close_) return;
    pending_ = false;
    // The close is a command too: a request during its save question waits
    // for the answer, and then finds the program closed or asks again.
    Command closing(*this);
    close_();
}

}  // namespace orva
