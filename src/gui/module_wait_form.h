#pragma once
// While a module takes its time to answer: the program's windows keep
// painting, and once the timeout has passed a small window asks the user
// whether to keep waiting for the module or to give it up.
#include <QDialog>
#include <chrono>
#include <functional>
#include <string>

#include "modules/module_waiter.h"

class QLabel;

namespace orva {
class ProcessModuleHost;
}

namespace orva::gui {

class ModuleWait_Frm : public QDialog {
    Q_OBJECT
  public:
    enum class Word { None, Keep, Stop };

    ModuleWait_Frm(const std::string& className, const std::string& member, QWidget* parent);
    void showElapsed(std::chrono::milliseconds elapsed);
    // The user's word since the last call.
    Word takeWord();

  protected:
    void reject() override;  // Escape and the title bar's close: keep waiting

  private:
    void answer(Word word);

    QLabel* elapsed_;
    Word word_ = Word::None;
};

// Installed on the module host for its lifetime. Requests are made inside
// commands, so a termination request that comes during a wait waits for the
// command as ever.
class GuiModuleWaiter : public ModuleWaiter {
  public:
    // `parent` gives the window the wait window is centred on (may be null).
    GuiModuleWaiter(ProcessModuleHost& host, std::function<QWidget*()> parent);
    ~GuiModuleWaiter() override;
    GuiModuleWaiter(const GuiModuleWaiter&) = delete;
    GuiModuleWaiter& operator=(const GuiModuleWaiter&) = delete;

    std::unique_ptr<ModuleWait> begin(const std::string& className,
                                      const std::string& member) override;

  private:
    ProcessModuleHost& host_;
    std::function<QWidget*()> parent_;
};

}  // namespace orva::gui
