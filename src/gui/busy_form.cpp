#include "busy_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "windows/busy_window.h"

namespace orva::gui {

// The progress text centred at the top over a bar filled from the left. The
// text changes colour where the bar lies under it, so it stays readable.
class BusyBox : public QFrame {
  public:
    explicit BusyBox(QWidget* parent) : QFrame(parent) {
        setObjectName("BusyBox");
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setMinimumHeight(fontMetrics().height() * 2);
    }

    void setProgress(const QString& text, double fraction) {
        text_ = text;
        fraction_ = std::clamp(fraction, 0.0, 1.0);
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        QRect inner = contentsRect();
        p.fillRect(inner, palette().base());
        int filled = static_cast<int>(std::lround(fraction_ * inner.width()));
        QRect bar(inner.left(), inner.top(), filled, inner.height());
        QRect rest(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
        p.fillRect(bar, palette().highlight());
        QRect textArea = inner.adjusted(2, 2, -2, -2);
        p.setClipRect(rest);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop, text_);
        p.setClipRect(bar);
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop, text_);
    }

  private:
    QString text_;
    double fraction_ = 0;
};

BusyForm::BusyForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("BusyForm");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("BUSY... ");
    resize(420, 110);
    // Typing goes on reaching the window the user works in (which holds it
    // back while busy); the window comes to the front only when asked to.
    setAttribute(Qt::WA_ShowWithoutActivating);

    box_ = new BusyBox(this);
    // Holds the text the box shows, for assistive tools; the box draws it.
    done_ = new QLabel(this);
    done_->setObjectName("DoneLabel");
    done_->hide();

    bellImg_ = new QLabel(this);
    bellImg_->setObjectName("Bell_Img");
    bellImg_->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    bellImg_->setCursor(Qt::PointingHandCursor);
    bellImg_->installEventFilter(this);
    bell_ = new QCheckBox(tr("Bell when done"), this);
    bell_->setObjectName("CheckBell");
    top_ = new QCheckBox(tr("To front"), this);
    top_->setObjectName("Top_Chk");
    gif_ = new QLabel(this);
    gif_->setObjectName("Busy_GIF");
    gif_->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
    gif_->hide();
    abort_ = new QPushButton(tr("Abort"), this);
    abort_->setObjectName("Abort_Cbt");

    auto* row = new QHBoxLayout;
    row->addWidget(bellImg_);
    row->addWidget(bell_);
    row->addWidget(top_);
    row->addWidget(gif_);
    row->addWidget(abort_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_, 1);
    layout->addWidget(done_);
    layout->addLayout(row);

    connect(abort_, &QPushButton::clicked, this, [this] {
        if (core_) core_->Abort_Cbt_Click();
        endWait();
    });
    connect(bell_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) endWait();
    });
}

BusyForm::~BusyForm() {
    if (holding_) qApp->removeEventFilter(this);
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

void BusyForm::showWindow() {
    show();
    // The caller goes on working on this thread until its next report, which
    // may be seconds away: the window is painted whole now, not on a later
    // turn of the event loop.
    WaitUntilExposed(*this);
    repaint();
}

void WaitUntilExposed(QWidget& widget) {
    // Until the window system has mapped the window nothing painted reaches
    // the screen. Its window events are handled meanwhile, but no input: the
    // user's commands wait as they do while the caller works.
    QWindow* window = widget.windowHandle();
    if (!window) return;
    constexpr int kMapWaitMs = 500;
    QElapsedTimer waited;
    waited.start();
    QTimer wake;  // ends each wait below when no window event comes
    wake.start(10);
    while (!window->isExposed() && !waited.hasExpired(kMapWaitMs))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::WaitForMoreEvents);
}

void BusyForm::hideWindow() {
    hide();
}

bool BusyForm::windowVisible() const {
    return isVisible();
}

bool BusyForm::windowMinimised() const {
    return isMinimized();
}

void BusyForm::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void BusyForm::draw(const std::string& text, double fraction) {
    QString t = QString::fromStdString(text);
    box_->setProgress(t, fraction);
    done_->setText(t);
}

void BusyForm::refresh() {
    // At once: the caller may keep the event loop waiting until its next report.
    if (isVisible()) repaint();
}

void BusyForm::bringToFront() {
    raise();
    activateWindow();
}

// The other windows are not disabled but their input is held back: a
// disabled window loses its keyboard focus for good, and an operation may
// start inside a key or click of one of its widgets. The windows are those
// open at the start; a dialog the operation opens meanwhile gets its input.
void BusyForm::enableOtherWindows(bool enabled) {
    if (enabled) {
        if (holding_) qApp->removeEventFilter(this);
        holding_ = false;
        held_.clear();
        return;
    }
    held_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this) continue;
        Qt::WindowType type = w->windowType();
        // Menus, tool tips and other popups are not windows of their own.
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
        held_.emplace_back(w);
    }
    if (!holding_) qApp->installEventFilter(this);
    holding_ = true;
}

bool BusyForm::holdsInputOf(const QWidget* widget) const {
    if (!holding_ || !widget) return false;
    const QWidget* window = widget->window();
    return std::any_of(held_.begin(), held_.end(),
                       [window](const QPointer<QWidget>& w) { return w == window; });
}

void BusyForm::setBusyCursor(bool busy) {
    if (busy == cursorSet_) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    cursorSet_ = busy;
}

void BusyForm::arrange(bool animated) {
    gif_->setVisible(animated);
}

void BusyForm::processEvents() {
    QCoreApplication::processEvents();
}

void BusyForm::waitWithEvents(double seconds) {
    QEventLoop loop;
    wait_ = &loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    wait_ = nullptr;
}

void BusyForm::endWait() {
    if (wait_) wait_->quit();
}

bool BusyForm::bellTicked() const {
    return bell_->isChecked();
}

bool BusyForm::topTicked() const {
    return top_->isChecked();
}

BusyRect BusyForm::screenArea() const {
    const QScreen* s = screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {};
    QRect r = s->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

BusyPoint BusyForm::windowPosition() const {
    return {pos().x(), pos().y()};
}

void BusyForm::moveWindow(BusyPoint position) {
    move(position.left, position.top);
}

void BusyForm::closeEvent(QCloseEvent* event) {
    // The title bar's close arrives from the window system; the program's own
    // close (unloading all windows) does not.
    bool byProgram = !event->spontaneous();
    if (core_ && core_->Form_QueryUnload(byProgram))
        event->ignore();
    else
        event->accept();
}

void BusyForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endWait();
}

bool BusyForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bellImg_ && event->type() == QEvent::MouseButtonPress) {
        bell_->toggle();
        return true;
    }
    if (holding_ && watched->isWidgetType() &&
        holdsInputOf(static_cast<QWidget*>(watched))) {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Taken here, so that no shortcut of the window fires.
                event->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::TabletMove:
                return true;
            case QEvent::Close:
                // The window system's close waits until the work is done.
                if (event->spontaneous()) {
                    event->ignore();
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orva::gui
