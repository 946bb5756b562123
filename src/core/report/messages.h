#pragma once
// The message family: every message the program shows goes through here.
// This build has no animated message component, so every message is a plain
// box through the Ui port.
#include <cstdint>
#include <string>

#include "platform/system.h"
#include "platform/ui.h"

namespace orva {

int UserErrorShow(Ui& ui, const std::string& title, const std::string& message);
int InternalErrorShow(Ui& ui, const std::string& title, const std::string& message);
int InformationShow(Ui& ui, const std::string& title, const std::string& message);
int WarningShow(Ui& ui, const std::string& title, const std::string& message);
// OK/Cancel; " ?" is appended unless the message ends in '.', '!' or '?'.
bool AffirmShow(Ui& ui, const std::string& title, const std::string& message);
// Yes/No; "?" is appended unless the message ends in '.', '?', '!' or ')'.
bool YesOrNoShow(Ui& ui, const std::string& title, const std::string& message);
// -1 = Yes, 0 = No, 1 = Cancel.
int YesNoCancelShow(Ui& ui, const std::string& title, const std::string& message);
// The answer replaces `answer` only when it is non-empty; true when non-empty.
bool InputShow(Ui& ui, const std::string& title, const std::string& message, std::string& answer);
// Only the animated component shows this; the plain build shows nothing.
void ThankYouShow(Ui& ui, const std::string& title, const std::string& message);

// A run-time error that a procedure did not expect (an exception caught at
// its boundary): "Unhandled Error", with the procedure's name and what went
// wrong.
void UnhandledErrorShow(Ui& ui, const std::string& procedure, const std::string& what);

// A plain box with no icon (start-up errors).
void PlainShow(Ui& ui, const std::string& title, const std::string& message);

// Common dialogs. The file name passed in is cut to what follows the last
// separator; folder and name come back when confirmed.
bool OpenFile(Ui& ui, std::string& folder, std::string& fileName, const std::string& filter,
              const std::string& description, int flags = 0);
bool SaveFile(Ui& ui, std::string& folder, std::string& fileName, const std::string& filter,
              const std::string& description, int flags = 0);

// Reports a caught run-time error: nothing for number 0; otherwise the busy
// window is told first, then "ERROR in " + procedure with "Code 53: ..." is
// shown. Returns the number, or -1 for a negative one. `finishBusy` false
// leaves the busy window alone.
std::int32_t ReportError(Ui& ui, Busy& busy, const std::string& procedure, std::int32_t number,
                         const std::string& description, bool finishBusy = true);

}  // namespace orva
