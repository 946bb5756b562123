#pragma once
// The busy window on the screen: the progress box, the abort button and the
// bell and front boxes. What it shows and when is decided by BusyWindow.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "windows/busy_display.h"

class QCheckBox;
class QEventLoop;
class QLabel;
class QPushButton;

namespace orva {
class BusyWindow;
}

namespace orva::gui {

class BusyBox;

// Waits (half a second at most) until the window system has mapped the
// top-level window of `widget`, handling window events but no input.
void WaitUntilExposed(QWidget& widget);

class BusyForm : public QWidget, public BusyDisplay {
    Q_OBJECT
  public:
    explicit BusyForm(QWidget* parent = nullptr);
    ~BusyForm() override;

    // The logic that receives the abort button and closes of the window.
    void setCore(BusyWindow* core) { core_ = core; }

    void showWindow() override;
    void hideWindow() override;
    bool windowVisible() const override;
    bool windowMinimised() const override;
    void setCaption(const std::string& caption) override;
    void draw(const std::string& text, double fraction) override;
    void refresh() override;
    void bringToFront() override;
    void enableOtherWindows(bool enabled) override;
    void setBusyCursor(bool busy) override;
    void arrange(bool animated) override;
    void processEvents() override;
    void waitWithEvents(double seconds) override;
    bool bellTicked() const override;
    bool topTicked() const override;
    BusyRect screenArea() const override;
    BusyPoint windowPosition() const override;
    void moveWindow(BusyPoint position) override;

    // True while input to `widget`'s window is held back.
    bool holdsInputOf(const QWidget* widget) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void endWait();

    BusyWindow* core_ = nullptr;
    BusyBox* box_;
    QLabel* done_;
    QLabel* bellImg_;
    QCheckBox* bell_;
    QCheckBox* top_;
    QLabel* gif_;
    QPushButton* abort_;
    QEventLoop* wait_ = nullptr;
    bool cursorSet_ = false;
    // The windows whose input is held back while an operation runs.
    std::vector<QPointer<QWidget>> held_;
    bool holding_ = false;
};

}  // namespace orva::gui
