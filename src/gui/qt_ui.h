#pragma once
// Message boxes and common dialogs with Qt.
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "platform/ui.h"

namespace orva::gui {

// The program font as Qt draws it; a font the desktop lacks falls back to
// the system's sans serif.
QFont ToQFont(const FontSpec& font);

class QtUi : public Ui {
  public:
    // Dialogs are owned by the parent window once it exists.
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    MsgAnswer messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                         const std::string& text) override;
    std::optional<std::string> inputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultAnswer) override;
    bool openFile(FileDialogRequest& request) override;
    bool saveFile(FileDialogRequest& request) override;
    bool chooseFont(FontSpec& font) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& start) override;
    void welcome(std::string& userName) override;
    std::optional<int> chooseItem(const std::string& title,
                                  const std::vector<std::string>& items) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace orva::gui
