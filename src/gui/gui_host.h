#pragma once
#include <QPointer>
#include <memory>

#include "app/main_module.h"
#include "bmp_frm.h"
#include "main_frm.h"
#include "options_form.h"
#include "qt_ui.h"
#include "temp_path_form.h"

namespace orva::gui {

// Creates, shows and unloads the program's windows for the core.
class GuiHost : public AppHost {
  public:
    // Adds the about box and the system report to the program's commands.
    GuiHost(MainModule& core, QtUi* ui, std::string executableName);
    ~GuiHost() override;

    std::string executableName() const override { return executableName_; }
    MainView& createMainWindow() override;
    void showMainWindow() override;
    void unloadAllForms() override;
    void applyFontToForms(const FontSpec& font) override;
    TempPathView* tempPathWindow(TempOrganizer& organizer) override;
    OptionsView* optionsWindow() override;
    PictureView* pictureWindow() override;
    std::optional<ToolbarLayout> editToolbar(const ToolbarLayout& layout) override;

    MainFrm* mainWindow() const { return main_.get(); }

  private:
    MainModule& core_;
    QtUi* ui_;  // may be null (tests with scripted dialogs)
    std::string executableName_;
    std::unique_ptr<MainFrm> main_;
    std::unique_ptr<TempPath_Frm> tempPath_;
    std::unique_ptr<Options_Form> options_;
    std::unique_ptr<Bmp_frm> pictures_;
};

}  // namespace orva::gui
