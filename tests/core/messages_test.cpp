/*
 * Checks the message-box helpers, the input box, the thank-you box, the open and save dialogs and
 * ReportError against a scripted UI that keeps every box it was asked to show. Each question is
 * answered by text: the scripted UI is told in advance which formatted text it will see and what
 * to answer. RecordingUi wraps the scripted UI to keep the arguments a dialog was opened with, so
 * a test can compare what was asked with what came back. OrderedBusy notes how many boxes had
 * already been shown whenever the busy window is told something, which lets a test check the order
 * of the two.
 */
#include "report/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "fakes.h"

namespace orva {
namespace {

using testing::ScriptedUi;

// Also keeps what the dialogs were asked with.
class RecordingUi : public ScriptedUi {
  public:
    // Default answer the last input box was opened with.
    std::string inputDefault;
    // Copy of the last file-dialog request as it was passed in, taken before the scripted answer
    // is applied.
    FileDialogRequest request;

    // Records the default and then delegates, so the scripted answer set with expectInput still
    // decides the result.
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultAnswer) override {
        inputDefault = defaultAnswer;
        return ScriptedUi::inputBox(title, prompt, defaultAnswer);
    }
    // Copies the request and then delegates, so the test can compare what was asked with what the
    // caller got back.
    bool openFile(FileDialogRequest& r) override {
        request = r;
        return ScriptedUi::openFile(r);
    }
    bool saveFile(FileDialogRequest& r) override {
        request = r;
        return ScriptedUi::saveFile(r);
    }
};

using Show = std::function<int(Ui&, const std::string&, const std::string&)>;

// Runs every show helper through one table, so each one must fit the common Show signature of
// returning an int.
TEST(MessageFamily, TextsIconsButtonsAndResults) {
    const Show userError = UserErrorShow, internalError = InternalErrorShow,
               information = InformationShow, warning = WarningShow, yesNoCancel = YesNoCancelShow;
    // AffirmShow and YesOrNoShow return an answer type, so they are cast to int to fit the table;
    // for example Ok gives 1 and Cancel gives 0.
    const Show affirm = [](Ui& ui, const std::string& t, const std::string& m) {
        return static_cast<int>(AffirmShow(ui, t, m));
    };
    const Show yesOrNo = [](Ui& ui, const std::string& t, const std::string& m) {
        return static_cast<int>(YesOrNoShow(ui, t, m));
    };
    // PlainShow returns nothing, so the wrapper yields 0 to fit the table.
    const Show plain = [](Ui& ui, const std::string& t, const std::string& m) {
        PlainShow(ui, t, m);
        return 0;
    };
    struct Case {
        const char* what;
        Show show;
        std::string message;
        // Set only for the question helpers; when it is empty the scripted UI is given no answer
        // for the case.
        std::optional<MsgAnswer> answer;  // for questions
        // Text the box must actually show after the helper has formatted the message, for example
        // "Delete the item" becomes "Delete the item ?".
        std::string shown;
        MsgIcon icon;
        MsgButtons buttons;
        int result;
    };
    using I = MsgIcon;
    using B = MsgButtons;
    using A = MsgAnswer;
    // The question cases pin down the formatting: Affirm cuts the message at an embedded NUL (the
    // 12-character string keeps " Go on." and drops "junk"), trims spaces, and adds " ?" after a
    // letter or ')'. Yes/no adds "?" with no space after a letter but nothing after ')', '?', '.'
    // or '!'. Yes/no/cancel maps Yes to -1, No to 0 and Cancel to 1.
    const Case cases[] = {
        {"user error", userError, "Disk full", {}, "Disk full", I::Critical, B::Ok, 0},
        {"internal error", internalError, "Bad index", {}, "Bad index", I::Critical, B::Ok, 0},
        {"information", information, "Saved", {}, "Saved", I::Information, B::Ok, 0},
        {"warning", warning, "Low memory", {}, "Low memory", I::Exclamation, B::Ok, 0},
        {"plain", plain, "Starting", {}, "Starting", I::None, B::Ok, 0},
        {"affirm letter", affirm, "Delete the item", A::Ok, "Delete the item ?", I::Question,
         B::OkCancel, 1},
        {"affirm cut and trimmed", affirm, std::string(" Go on.\0junk", 12), A::Cancel, "Go on.",
         I::Question, B::OkCancel, 0},
        {"affirm bang", affirm, "Really!", A::Ok, "Really!", I::Question, B::OkCancel, 1},
        {"affirm question", affirm, "Delete it? ", A::Ok, "Delete it?", I::Question, B::OkCancel,
         1},
        {"affirm parenthesis", affirm, "Delete (all)", A::Ok, "Delete (all) ?", I::Question,
         B::OkCancel, 1},
        {"yes/no letter", yesOrNo, "Save changes", A::Yes, "Save changes?", I::Question, B::YesNo,
         1},
        {"yes/no parenthesis", yesOrNo, "  Save (all) ", A::No, "Save (all)", I::Question, B::YesNo,
         0},
        {"yes/no question", yesOrNo, "Save now?", A::Yes, "Save now?", I::Question, B::YesNo, 1},
        {"yes/no period", yesOrNo, "Saved.", A::Yes, "Saved.", I::Question, B::YesNo, 1},
        {"yes/no bang", yesOrNo, "Saved!", A::No, "Saved!", I::Question, B::YesNo, 0},
        {"yes/no/cancel yes", yesNoCancel, "Save changes", A::Yes, "Save changes", I::Question,
         B::YesNoCancel, -1},
        {"yes/no/cancel no", yesNoCancel, "Save changes", A::No, "Save changes", I::Question,
         B::YesNoCancel, 0},
        {"yes/no/cancel cancel", yesNoCancel, "Save changes", A::Cancel, "Save changes",
         I::Question, B::YesNoCancel, 1},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        // The answer is keyed by the formatted text, so a question helper that shows any other
        // text gets no scripted answer.
        if (c.answer) ui.expectQuestion(c.shown, *c.answer);
        // The title keeps its trailing space through every helper (see the check below); only the
        // message is trimmed.
        EXPECT_EQ(c.show(ui, "ORVA 4.0 ", c.message), c.result) << c.what;
        ASSERT_EQ(ui.shown.size(), 1u) << c.what;
        EXPECT_EQ(ui.shown[0].title, "ORVA 4.0 ") << c.what;
        EXPECT_EQ(ui.shown[0].text, c.shown) << c.what;
        EXPECT_EQ(ui.shown[0].icon, c.icon) << c.what;
        EXPECT_EQ(ui.shown[0].buttons, c.buttons) << c.what;
    }
}

// A cancelled box (nullopt) and an empty answer both return false and leave the caller's string as
// "Hall"; only a non-empty answer replaces it.
TEST(MessageFamily, InputReplacesTheAnswerOnlyWhenGiven) {
    struct Case {
        std::optional<std::string> given;
        bool result;
        std::string answer;
    };
    const Case cases[] = {
        {std::nullopt, false, "Hall"},  // cancelled
        {"", false, "Hall"},
        {"Studio", true, "Studio"},
    };
    for (const auto& c : cases) {
        RecordingUi ui;
        ui.expectInput("Project name", c.given);
        std::string answer = "Hall";
        EXPECT_EQ(InputShow(ui, "New project", "Project name", answer), c.result);
        EXPECT_EQ(answer, c.answer);
        // The caller's current answer is what the box offers as its default.
        EXPECT_EQ(ui.inputDefault, "Hall");
        EXPECT_EQ(ui.shown.at(0).title, "New project");
    }
}

TEST(MessageFamily, ThankYouShowsNothingWithoutTheAnimatedComponent) {
    ScriptedUi ui;
    ThankYouShow(ui, "ORVA", "Thanks");
    EXPECT_TRUE(ui.shown.empty());
}

// Runs the same checks for the open dialog and the save dialog.
TEST(CommonDialogs, PassOnlyTheFileNameAndTakeBackTheAnswer) {
    for (bool save : {false, true}) {
        auto dialog = save ? SaveFile : OpenFile;
        RecordingUi ui;
        save ? ui.expectSaveFile("/p/new.frd") : ui.expectOpenFile("/p/new.frd");
        // The dialog is passed only "hall.frd", so both '\' and '/' count as separators when the
        // name is cut from its path.
        std::string folder = "/start/", name = "C:\\old/dir\\hall.frd";
        EXPECT_TRUE(dialog(ui, folder, name, "*.frd", "ORVA Projects", 4));
        EXPECT_EQ(ui.request.folder, "/start/");
        EXPECT_EQ(ui.request.fileName, "hall.frd");
        EXPECT_EQ(ui.request.filter, "*.frd");
        EXPECT_EQ(ui.request.description, "ORVA Projects");
        EXPECT_EQ(ui.request.flags, 4);
        // The chosen "/p/new.frd" is split back into the caller's folder "/p/" and name "new.frd".
        EXPECT_EQ(folder, "/p/");
        EXPECT_EQ(name, "new.frd");

        // On cancel the dialog returns false and the folder stays "/p/", but the name is still cut
        // down to "hall.frd".
        save ? ui.expectSaveFile(std::nullopt) : ui.expectOpenFile(std::nullopt);
        name = "/x/hall.frd";
        EXPECT_FALSE(dialog(ui, folder, name, "*.frd", "ORVA Projects", 0));
        EXPECT_EQ(folder, "/p/");
        EXPECT_EQ(name, "hall.frd");
    }
}

// Notes how many messages had been shown when the busy window was told.
class OrderedBusy : public testing::FakeBusy {
  public:
    // Keeps a reference to the UI, so the UI must outlive this object.
    explicit OrderedBusy(const ScriptedUi& ui) : ui_(ui) {}
    std::vector<size_t> shownBefore;
    // Records the count of boxes already shown and then delegates, so the calls are still recorded
    // as usual.
    bool BUSY(const std::string& text, double fraction, std::int32_t flags) override {
        shownBefore.push_back(ui_.shown.size());
        return FakeBusy::BUSY(text, fraction, flags);
    }

  private:
    const ScriptedUi& ui_;
};

// The table covers code 0, which shows nothing and leaves the busy window alone, and positive
// codes, which are returned as they are. Negative codes return -1 and print their sign right after
// "Code", so there is no space. An empty description is replaced by the standard text for code 5,
// but stays empty for the large negative code.
TEST(ReportError, ShowsCodeAndDescription) {
    struct Case {
        std::int32_t number;
        std::string description;
        bool busy;
        std::int32_t result;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {0, "ignored", true, 0, std::nullopt},
        {53, "File not found", false, 53, "Code 53: File not found"},
        {5, "", false, 5, "Code 5: Application-defined or object-defined error"},
        {-5, "Automation error", true, -1, "Code-5: Automation error"},
        {static_cast<std::int32_t>(0x80004005), "", false, -1, "Code-2147467259: "},
        {429, "Cannot create object", true, 429, "Code 429: Cannot create object"},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        OrderedBusy busy(ui);
        busy.isActive = c.busy;
        EXPECT_EQ(ReportError(ui, busy, "ReadProject", c.number, c.description), c.result);
        if (!c.shown) {
            EXPECT_TRUE(ui.shown.empty());
            EXPECT_TRUE(busy.calls.empty());
            continue;
        }
        ASSERT_EQ(ui.shown.size(), 1u) << c.number;
        EXPECT_EQ(ui.shown[0].title, "ERROR in ReadProject");
        EXPECT_EQ(ui.shown[0].text, *c.shown);
        EXPECT_EQ(ui.shown[0].icon, MsgIcon::Critical);
        // When the busy window is active it is sent ("", 1.0, 0) once, and this happens before the
        // error box is shown.
        if (c.busy) {
            ASSERT_EQ(busy.calls.size(), 1u);
            EXPECT_EQ(busy.calls[0], (testing::FakeBusy::Call{"", 1.0, 0}));
            EXPECT_EQ(busy.shownBefore[0], 0u) << "the busy window is told first";
        } else {
            EXPECT_TRUE(busy.calls.empty());
        }
    }
}

}  // namespace
}  // namespace orva
