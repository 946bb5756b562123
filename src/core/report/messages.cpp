/*
 * Turns message, question, input and file-dialog requests into Ui calls and maps the answers onto
 * bools or ints. The two question helpers add a question mark when the text lacks closing
 * punctuation. ReportError formats a numbered error message and chooses what to return.
 */
#include "report/messages.h"

#include <string_view>

#include "text/text.h"

namespace orva {
namespace {

bool EndsInOneOf(const std::string& s, std::string_view chars) {
    return !s.empty() && chars.find(s.back()) != std::string_view::npos;
}

// Only what follows the last separator of either kind.
std::string NameOnly(const std::string& fileName) {
    auto sep = fileName.find_last_of("/\\");
    return sep == std::string::npos ? fileName : fileName.substr(sep + 1);
}

bool FileDialog(Ui& ui, bool save, std::string& folder, std::string& fileName,
                const std::string& filter, const std::string& description, int flags) {
    // Only the part after the last '/' or '\' goes to the dialog: "C:\x\a.frd" becomes "a.frd". On
    // cancel the caller keeps this stripped name.
    fileName = NameOnly(fileName);
    FileDialogRequest request;
    request.folder = folder;
    request.fileName = fileName;
    request.filter = filter;
    request.description = description;
    request.flags = flags;
    bool confirmed = save ? ui.saveFile(request) : ui.openFile(request);
    if (!confirmed) return false;
    folder = request.folder;
    fileName = request.fileName;
    return true;
}

}  // namespace

int UserErrorShow(Ui& ui, const std::string& title, const std::string& message) {
    ui.messageBox(MsgIcon::Critical, MsgButtons::Ok, title, message);
    // Always returns 0, whatever the user does.
    return 0;
}

int InternalErrorShow(Ui& ui, const std::string& title, const std::string& message) {
    ui.messageBox(MsgIcon::Critical, MsgButtons::Ok, title, message);
    return 0;
}

int InformationShow(Ui& ui, const std::string& title, const std::string& message) {
    ui.messageBox(MsgIcon::Information, MsgButtons::Ok, title, message);
    return 0;
}

int WarningShow(Ui& ui, const std::string& title, const std::string& message) {
    ui.messageBox(MsgIcon::Exclamation, MsgButtons::Ok, title, message);
    return 0;
}

bool AffirmShow(Ui& ui, const std::string& title, const std::string& message) {
    std::string text = CleanText(message);
    // "Delete it" becomes "Delete it ?". Only Ok counts as yes.
    if (!EndsInOneOf(text, ".!?")) text += " ?";
    return ui.messageBox(MsgIcon::Question, MsgButtons::OkCancel, title, text) == MsgAnswer::Ok;
}

bool YesOrNoShow(Ui& ui, const std::string& title, const std::string& message) {
    std::string text = Trim(message);
    // Unlike AffirmShow, this also accepts ')' and adds "?" without a space, so "View it now?"
    // stays as it is.
    if (!EndsInOneOf(text, ".?!)")) text += "?";
    return ui.messageBox(MsgIcon::Question, MsgButtons::YesNo, title, text) == MsgAnswer::Yes;
}

int YesNoCancelShow(Ui& ui, const std::string& title, const std::string& message) {
    // Yes gives -1 and No gives 0. Cancel, or any other answer such as closing the box, gives 1.
    switch (ui.messageBox(MsgIcon::Question, MsgButtons::YesNoCancel, title, message)) {
        case MsgAnswer::Yes:
            return -1;
        case MsgAnswer::No:
            return 0;
        default:
            return 1;
    }
}

bool InputShow(Ui& ui, const std::string& title, const std::string& message, std::string& answer) {
    auto given = ui.inputBox(title, message, answer);
    // An empty answer counts as cancelling, and `answer` keeps its old value.
    if (!given || given->empty()) return false;
    answer = *given;
    return true;
}

// Shows nothing.
void ThankYouShow(Ui&, const std::string&, const std::string&) {}

void PlainShow(Ui& ui, const std::string& title, const std::string& message) {
    ui.messageBox(MsgIcon::None, MsgButtons::Ok, title, message);
}

bool OpenFile(Ui& ui, std::string& folder, std::string& fileName, const std::string& filter,
              const std::string& description, int flags) {
    return FileDialog(ui, false, folder, fileName, filter, description, flags);
}

bool SaveFile(Ui& ui, std::string& folder, std::string& fileName, const std::string& filter,
              const std::string& description, int flags) {
    return FileDialog(ui, true, folder, fileName, filter, description, flags);
}

void UnhandledErrorShow(Ui& ui, const std::string& procedure, const std::string& what) {
    InternalErrorShow(ui, "Unhandled Error", procedure + ": " + what);
}

std::int32_t ReportError(Ui& ui, Busy& busy, const std::string& procedure, std::int32_t number,
                         const std::string& description, bool finishBusy) {
    // Number 0 shows nothing and returns 0.
    if (number == 0) return 0;
    // When asked and the busy state is active, BUSY is called before the message is shown.
    if (finishBusy && busy.active()) busy.BUSY("", 1, 0);
    std::int32_t result = -1;
    std::string text = description;
    // Positive numbers are returned as they are and get a default text when the description is
    // empty. Negative numbers return -1 and keep their description.
    if (number >= 1) {
        result = number;
        if (text.empty()) text = "Application-defined or object-defined error";
    }
    // A blank stands where a negative number has its minus sign.
    std::string code = (number >= 0 ? " " : "") + std::to_string(number);
    UserErrorShow(ui, "ERROR in " + procedure, "Code" + code + ": " + text);
    return result;
}

}  // namespace orva
