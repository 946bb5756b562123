/*
 * Shows a dialog while a module has not answered a call, and turns each wait step into an answer
 * for the caller. GuiModuleWaiter registers itself with the ProcessModuleHost for its lifetime,
 * and its begin makes one GuiModuleWait per call. Each tick of that wait runs the event loop.
 * While the dialog is up, only the dialog gets input; otherwise all user input is held back. Once
 * the wait is overdue, the dialog is made and shown. The button the user presses is stored as a
 * Word, which the next tick takes and turns into KeepWaiting or Stop.
 */
#include "module_wait_form.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>
#include <utility>

#include "modules/module_process.h"

namespace orva::gui {

ModuleWait_Frm::ModuleWait_Frm(const std::string& className, const std::string& member,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("ModuleWait_Frm");
    setWindowTitle("Waiting for " + QString::fromStdString(className));
    // Not modal: a modal window takes the keyboard when it shows, even from
    // a module's own dialog that the user is typing into. The wait keeps
    // input away from the other windows itself (InputOnlyFor below).
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* what =
        new QLabel(tr("%1 has not answered \"%2\" yet.")
                       .arg(QString::fromStdString(className), QString::fromStdString(member)),
                   this);
    what->setObjectName("Member_Lbl");
    elapsed_ = new QLabel(this);
    elapsed_->setObjectName("Elapsed_Lbl");
    auto* hint = new QLabel(
        tr("Stop Waiting gives the module up: it is ended, and what it has not saved is lost."),
        this);
    hint->setWordWrap(true);
    auto* keep = new QPushButton(tr("&Keep Waiting"), this);
    keep->setObjectName("KeepWaiting_Cbt");
    // Enter on the dialog keeps waiting rather than ending the module.
    keep->setDefault(true);
    auto* stop = new QPushButton(tr("&Stop Waiting"), this);
    stop->setObjectName("StopWaiting_Cbt");
    connect(keep, &QPushButton::clicked, this, [this] { answer(Word::Keep); });
    connect(stop, &QPushButton::clicked, this, [this] { answer(Word::Stop); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(what);
    texts->addWidget(elapsed_);
    texts->addWidget(hint);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(keep);
    buttons->addWidget(stop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

void ModuleWait_Frm::showElapsed(std::chrono::milliseconds elapsed) {
    // duration_cast truncates, so 1999 ms reads "Waiting for 1 second." and 999 ms reads "Waiting
    // for 0 seconds."
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    elapsed_->setText(seconds == 1 ? tr("Waiting for 1 second.")
                                   : tr("Waiting for %1 seconds.").arg(seconds));
}

ModuleWait_Frm::Word ModuleWait_Frm::takeWord() {
    // Hands the answer out once and resets it to None, so one button press yields exactly one
    // answer from tick.
    return std::exchange(word_, Word::None);
}

// Escape and the close box count as Keep Waiting: the module is ended only through the Stop
// button.
void ModuleWait_Frm::reject() {
    answer(Word::Keep);
}

void ModuleWait_Frm::answer(Word word) {
    word_ = word;
    // Hiding, not closing, keeps the form alive, so a later overdue tick can show it again with
    // its labels intact.
    hide();
}

namespace {

// While installed on the application, user input and close requests reach
// only `form`: the other windows paint and resize, and start nothing.
class InputOnlyFor : public QObject {
  public:
    explicit InputOnlyFor(QWidget* form) : form_(form) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Events that are not input always pass. After the form is destroyed the QPointer reads
        // null and nothing is dropped.
        if (!IsInput(event->type()) || !form_) return false;
        // Input reaches the form's own QWindow before it reaches its widgets, so it must pass or
        // the dialog itself would get no input.
        if (receiver == form_->windowHandle()) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        // Returning true drops the event. Receivers that are not widgets, such as other windows'
        // QWindows, are dropped too.
        return !(widget && (widget == form_ || form_->isAncestorOf(widget)));
    }

  private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::ContextMenu:
            // Close is treated as input so that no other window can be closed while the module is
            // awaited.
            case QEvent::Close:
                return true;
            default:
                return false;
        }
    }

    QPointer<QWidget> form_;
};

class GuiModuleWait : public ModuleWait {
  public:
    GuiModuleWait(QWidget* parent, std::string className, std::string member)
        : parent_(parent), className_(std::move(className)), member_(std::move(member)) {}
    ~GuiModuleWait() override { delete form_; }  // null when its parent took it along
    GuiModuleWait(const GuiModuleWait&) = delete;
    GuiModuleWait& operator=(const GuiModuleWait&) = delete;

    ModuleWaitAnswer tick(std::chrono::milliseconds elapsed, bool overdue) override {
        // Read before the events run, because a button press during processEvents hides the form.
        const bool asking = form_ && form_->isVisible();
        if (asking) {
            // Whatever the user does in the other windows is dropped.
            form_->showElapsed(elapsed);
            // The filter lives on the stack and is removed before it goes out of scope, so it
            // covers only this one pass of the loop.
            InputOnlyFor filter(form_);
            qApp->installEventFilter(&filter);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            qApp->removeEventFilter(&filter);
        } else {
            // Painting, resizing and timers, but no input: commands wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // form_ is null before the first overdue tick, and also after its parent destroyed it.
        if (form_) {
            switch (form_->takeWord()) {
                case ModuleWait_Frm::Word::Keep:
                    return ModuleWaitAnswer::KeepWaiting;
                case ModuleWait_Frm::Word::Stop:
                    return ModuleWaitAnswer::Stop;
                case ModuleWait_Frm::Word::None:
                    break;
            }
        }
        // Visibility is checked again after the events ran. A pressed button has already returned
        // above, so this shows a form that is missing or hidden.
        if (overdue && !(form_ && form_->isVisible())) {
            // The form is made once and reused; parent_ may be null.
            if (!form_) form_ = new ModuleWait_Frm(className_, member_, parent_);
            form_->showElapsed(elapsed);
            // Shown without taking the keyboard: the module may be asking
            // the user something in a window of its own right now, and a key
            // meant for that window must not answer this one.
            form_->show();
            form_->raise();
        }
        return ModuleWaitAnswer::Wait;
    }

  private:
    QPointer<QWidget> parent_;
    std::string className_, member_;
    // A QPointer, so a form deleted along with its parent leaves null here instead of a dangling
    // pointer for the destructor.
    QPointer<ModuleWait_Frm> form_;
};

}  // namespace

GuiModuleWaiter::GuiModuleWaiter(ProcessModuleHost& host, std::function<QWidget*()> parent)
    : host_(host), parent_(std::move(parent)) {
    // The destructor clears this registration, so the host is not left holding this waiter after
    // it is gone.
    host_.setWaiter(this);
}

GuiModuleWaiter::~GuiModuleWaiter() {
    host_.setWaiter(nullptr);
}

std::unique_ptr<ModuleWait> GuiModuleWaiter::begin(const std::string& className,
                                                   const std::string& member) {
    // The parent function is called anew for each wait. Without it, the dialog has no parent.
    return std::make_unique<GuiModuleWait>(parent_ ? parent_() : nullptr, className, member);
}

}  // namespace orva::gui
