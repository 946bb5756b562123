/*
 * Implements the command-line Ui and DataReport. Each message, prompt and dialog title becomes one
 * "orva-cli:" line on stderr, and each call returns the answer a user who declines would give, so
 * callers take their cancel path. CliReport passes shown messages on to UserErrorShow with the Ui
 * it was built with, and prints trapped errors directly.
 */
#include "cli_ui.h"

#include <cstdio>

#include "report/messages.h"

namespace orva::cli {
namespace {

// Without a title the line is just "orva-cli: text". With one, the title stands between: title
// "Save" and text "done" give "orva-cli: Save: done".
void Print(const std::string& title, const std::string& text) {
    if (title.empty())
        std::fprintf(stderr, "orva-cli: %s\n", text.c_str());
    else
        std::fprintf(stderr, "orva-cli: %s: %s\n", title.c_str(), text.c_str());
}

}  // namespace

// The icon is ignored. Ok buttons answer Ok, OkCancel answers Cancel, and every other button set
// answers No.
MsgAnswer CliUi::messageBox(MsgIcon, MsgButtons buttons, const std::string& title,
                            const std::string& text) {
    Print(title, text);
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return MsgAnswer::Cancel;
        default:
            return MsgAnswer::No;
    }
}

// The prompt is shown but the default answer is dropped; nullopt is what a cancelled box returns.
std::optional<std::string> CliUi::inputBox(const std::string& title, const std::string& prompt,
                                           const std::string&) {
    Print(title, prompt);
    return std::nullopt;
}

// Both file dialogs leave `request` unchanged and return false, as a cancelled dialog would.
bool CliUi::openFile(FileDialogRequest& request) {
    Print(request.title, "no file chosen: " + request.fileName);
    return false;
}

bool CliUi::saveFile(FileDialogRequest& request) {
    Print(request.title, "no file chosen: " + request.fileName);
    return false;
}

bool CliUi::chooseFont(FontSpec&) {
    return false;
}

std::optional<std::string> CliUi::selectFolder(const std::string& title, const std::string&) {
    Print(title, "no folder chosen");
    return std::nullopt;
}

// The user name is left as the caller passed it.
void CliUi::welcome(std::string&) {}

void CliReport::Show(const std::string& procedure, const std::string& text) {
    UserErrorShow(ui_, procedure, text);
}

void CliReport::Trapped(const std::string& procedure, const std::string& step) {
    std::fprintf(stderr, "orva-cli: Error during execution of %s: %s\n", procedure.c_str(),
                 step.c_str());
}

}  // namespace orva::cli
