/*
 * Shows a Qt window for the reference module and links it to the protocol thread. ModuleWindow
 * lists the module's values in a read-only table, refilled by a 250 ms timer because another
 * thread changes them. It has nineteen buttons, each posting its command code with the spin box's
 * WParam. RunWithWindow builds WindowActions whose functions queue work onto the window's thread,
 * and question callbacks that block the protocol thread until a modal dialog answers. It runs
 * module.run() on a thread of its own and the Qt event loop on the calling thread, quitting the
 * loop once the protocol ends.
 */
#include "module_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include <unistd.h>

#include "app_icon.h"
#include "reference_module.h"

namespace orva::refmodule {
namespace {

// What each command tells the main module, for the buttons' tool tips.
const char* CommandMeaning(int code) {
    // Codes without a case of their own, such as 6 to 14 and 16 to 18, share the default text.
    switch (code) {
        case 1:
            return "close this module";
        case 2:
            return "project data changed";
        case 3:
            return "reorganise this module";
        case 4:
            return "project data changed, close this module";
        case 5:
            return "a project or base was saved (WParam: 3, 4 or 5)";
        case 15:
            return "project data changed, save the project";
        case 19:
            return "activate or start a module of type WParam (0..3)";
        default:
            return "a shared value changed (relayed to the other modules)";
    }
}

class ModuleWindow : public QWidget {
  public:
    explicit ModuleWindow(orva::sdk::Module& module) : module_(module) {
        setObjectName("ModuleFrm");
        setWindowTitle(QString::fromStdString(module.className()));
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(QString::fromStdString(module.className()), this);
        title->setObjectName("Class_Lbl");
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);

        table_ = new QTableWidget(0, 2, this);
        table_->setObjectName("Properties_Grd");
        table_->setHorizontalHeaderLabels({"Property", "Value"});
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->verticalHeader()->hide();
        // The table only mirrors the values; nothing typed into it would reach the module.
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(table_, 1);

        auto* wParamRow = new QHBoxLayout;
        wParamRow->addWidget(new QLabel("WParam:", this));
        wParam_ = new QSpinBox(this);
        wParam_->setObjectName("WParam_Tbx");
        wParam_->setRange(-2147483647, 2147483647);
        wParamRow->addWidget(wParam_);
        wParamRow->addStretch(1);
        layout->addLayout(wParamRow);

        auto* buttons = new QGridLayout;
        // Five buttons per row: code 7 lands in row (7-1)/5 = 1, column (7-1)%5 = 1.
        for (int code = 1; code <= 19; ++code) {
            auto* b = new QPushButton(QString::number(code), this);
            b->setObjectName(QString("Post_Cbt%1").arg(code));
            b->setToolTip(QString("Post command %1: %2").arg(code).arg(CommandMeaning(code)));
            connect(b, &QPushButton::clicked, this,
                    [this, code] { module_.post(code, wParam_->value()); });
            buttons->addWidget(b, (code - 1) / 5, (code - 1) % 5);
        }
        layout->addLayout(buttons);

        // The protocol thread changes the properties; the table follows.
        auto* refresh = new QTimer(this);
        connect(refresh, &QTimer::timeout, this, [this] { fill(); });
        refresh->start(250);
        // Filling once now shows the values before the first timer tick.
        fill();
        resize(420, 480);
    }

    // The frame's top-left corner to (left, top), kept on the screen.
    void place(std::int64_t left, std::int64_t top) {
        // Each coordinate is clamped to [low, low + length - extent]. Example: an area starting at
        // 0 and 1920 wide, with a 420-wide frame, allows 0..1500, so a left of 1800 becomes 1500.
        const QRect area = screen()->availableGeometry();
        const QSize size = frameGeometry().size();
        auto within = [](std::int64_t v, int low, int length, int extent) {
            // If the frame is larger than the area, high falls back to low. This keeps
            // std::clamp's low <= high precondition, and the window is pinned to the area's
            // top-left edge.
            const std::int64_t high = std::max<std::int64_t>(low, low + length - extent);
            return static_cast<int>(std::clamp<std::int64_t>(v, low, high));
        };
        move(within(left, area.left(), area.width(), size.width()),
             within(top, area.top(), area.height(), size.height()));
        // Cascaded in step order, each window comes above the earlier ones.
        raise();
    }

  protected:
    // The frame's close button: the main module is asked to close this
    // module (command 1); it shuts it down and releases it, and the process
    // ends with its input. Before the main module gave an index there is
    // nobody to ask, and the window only hides.
    void closeEvent(QCloseEvent* event) override {
        const auto index = module_.value("ObjectIndex");
        if (index.is_number_integer() && index.get<std::int64_t>() > 0) module_.post(1);
        // The event is accepted in both cases, so the window hides. The process keeps running
        // because the application does not quit when its last window closes.
        event->accept();
    }

  private:
    // Rows follow the order in which values() yields them. The caption is set only when it
    // differs, so the 250 ms refresh does not touch the title when nothing changed.
    void fill() {
        if (const QString caption = QString::fromStdString(WindowCaption(module_));
            windowTitle() != caption)
            setWindowTitle(caption);
        const auto values = module_.values();
        // Setting the row count first drops rows for values no longer present and adds empty rows
        // for new ones. setCell then fills those rows.
        table_->setRowCount(static_cast<int>(values.size()));
        int row = 0;
        for (const auto& [name, value] : values) {
            std::string shown;
            if (value.is_string())
                shown = value.get<std::string>();
            else if (!value.is_null())
                shown = value.dump(-1, ' ', false, orva::sdk::Value::error_handler_t::replace);
            setCell(row, 0, QString::fromStdString(name));
            setCell(row, 1, QString::fromStdString(shown));
            ++row;
        }
    }
    // Reuses an existing item and changes its text only when it differs, so a refresh with
    // unchanged values does not touch the items.
    void setCell(int row, int column, const QString& text) {
        QTableWidgetItem* item = table_->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            table_->setItem(row, column, item);
        }
        if (item->text() != text) item->setText(text);
    }

    orva::sdk::Module& module_;
    QTableWidget* table_ = nullptr;
    QSpinBox* wParam_ = nullptr;
};

}  // namespace

int RunWithWindow(orva::sdk::Module& module, const Options& options, int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(orva::gui::ApplicationIcon());
    // The window, app and actions live on this stack frame. The protocol thread is joined before
    // they go out of scope, so the references captured below stay valid while it runs.
    ModuleWindow window(module);
    // The members run on the protocol thread; the window is changed on its own.
    auto onWindow = [&window](auto what) {
        // A queued call runs the functor later on the window's thread; the calling protocol thread
        // does not wait for it.
        return [&window, what] { QMetaObject::invokeMethod(&window, what, Qt::QueuedConnection); };
    };
    WindowActions actions;
    actions.show = onWindow([&window] { window.show(); });
    actions.activate = onWindow([&window] {
        window.show();
        window.raise();
        window.activateWindow();
    });
    actions.hide = onWindow([&window] { window.hide(); });
    actions.close = onWindow([&window] { window.close(); });
    // place carries coordinates, so it is not built through onWindow, but it is queued the same
    // way.
    actions.place = [&window](std::int64_t left, std::int64_t top) {
        QMetaObject::invokeMethod(
            &window, [&window, left, top] { window.place(left, top); }, Qt::QueuedConnection);
    };
    // The import/export jobs ask on the window's thread and wait for the answer.
    auto ask = [&window](std::function<QString()> dialog) {
        QString answer;
        // A blocking queued call holds the protocol thread until the dialog returns, so answer,
        // captured by reference, is filled before it is read. ask is therefore only for other
        // threads: called on the window's own thread, it would wait on itself.
        QMetaObject::invokeMethod(
            &window, [&] { answer = dialog(); }, Qt::BlockingQueuedConnection);
        return answer.toStdString();
    };
    // The main module waits for the answer with its window behind these
    // dialogs, so they stay above every other window until answered.
    auto chooseFile = [ask, &window](const char* title, const char* filter,
                                     QFileDialog::AcceptMode mode, QFileDialog::FileMode files) {
        return ask([&window, title, filter, mode, files] {
            QFileDialog dialog(&window, title, QString(), filter);
            dialog.setAcceptMode(mode);
            dialog.setFileMode(files);
            if (files == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            // Cancelling, or accepting with nothing selected, gives an empty string, which the
            // jobs read as cancelled.
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().first()
                       : QString();
        });
    };
    actions.questions.packageToWrite = [chooseFile] {
        return chooseFile("Ship Project", "Project Package (*.shp)", QFileDialog::AcceptSave,
                          QFileDialog::AnyFile);
    };
    actions.questions.packageToInstall = [chooseFile] {
        return chooseFile("Install Project", "Project Package (*.shp *.zip *.ppj)",
                          QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    };
    actions.questions.projectsFolder = [chooseFile] {
        return chooseFile("Install Project Into", "", QFileDialog::AcceptOpen,
                          QFileDialog::Directory);
    };
    actions.questions.mayOverwrite = [ask, &window](const std::string& folder) {
        // The box answers Yes as a non-empty text and anything else as empty, so the result is
        // true only for Yes.
        return !ask([&window, folder] {
                    QMessageBox box(QMessageBox::Question, "Install Project",
                                    QString("A project exists in %1.\nReplace it?")
                                        .arg(QString::fromStdString(folder)),
                                    QMessageBox::Yes | QMessageBox::No, &window);
                    box.setWindowFlag(Qt::WindowStaysOnTopHint);
                    return box.exec() == QMessageBox::Yes ? QString("yes") : QString();
                }).empty();
    };
    SetUpReferenceModule(module, options, actions);

    // status is atomic because the protocol thread writes it while this thread runs the event
    // loop; it is read only after the join.
    std::atomic<int> status{0};
    std::thread protocol([&] {
        status = module.run();
        // With --ignore-close, the thread never reaches quit, so the window and process stay up
        // until the process is killed.
        if (options.ignoreClose)
            for (;;) ::pause();
        // quit is queued to the application's thread rather than called from the protocol thread.
        QMetaObject::invokeMethod(
            &app, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    // Closing the window must not end the event loop; only the end of the protocol does.
    app.setQuitOnLastWindowClosed(false);
    app.exec();
    protocol.join();
    return status;
}

}  // namespace orva::refmodule
