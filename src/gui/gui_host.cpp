#include "gui_host.h"

#include <QApplication>
#include <QTimer>

#include "busy_form.h"
#include "system_info_forms.h"
#include "toolbar_form.h"

namespace orva::gui {

GuiHost::GuiHost(MainModule& core, QtUi* ui, std::string executableName)
    : core_(core), ui_(ui), executableName_(std::move(executableName)) {
    AddSystemInfoCommands(core_, [this] { return static_cast<QWidget*>(main_.get()); });
}

GuiHost::~GuiHost() = default;

MainView& GuiHost::createMainWindow() {
    main_ = std::make_unique<MainFrm>(core_);
    if (ui_) ui_->setParentWindow(main_.get());
    return *main_;
}

void GuiHost::showMainWindow() {
    if (!main_) return;
    main_->show();
    // What start-up does next (a project named on the command line, say)
    // may take a while: the window is on the screen and painted first.
    WaitUntilExposed(*main_);
    main_->repaint();
}

void GuiHost::unloadAllForms() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main_.get() || !w->isVisible()) continue;
        w->close();
    }
    if (main_) {
        main_->setUnloading();
        main_->close();
    }
    // Leave the event loop once the current event has been handled.
    QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
}

TempPathView* GuiHost::tempPathWindow(TempOrganizer& organizer) {
    if (!tempPath_) tempPath_ = std::make_unique<TempPath_Frm>(organizer, main_.get());
    return tempPath_.get();
}

OptionsView* GuiHost::optionsWindow() {
    options_ = std::make_unique<Options_Form>(main_.get());
    return options_.get();
}

PictureView* GuiHost::pictureWindow() {
    if (!pictures_) pictures_ = std::make_unique<Bmp_frm>(main_.get());
    return pictures_.get();
}

std::optional<ToolbarLayout> GuiHost::editToolbar(const ToolbarLayout& layout) {
    return EditToolbarLayout(layout, main_.get());
}

void GuiHost::applyFontToForms(const FontSpec& spec) {
    if (main_) main_->applyFont(spec);
    QFont font = main_ ? main_->font() : QApplication::font();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main_.get()) w->setFont(font);
}

}  // namespace orva::gui
