#pragma once
// The command line has nobody to answer: messages go to stderr, every
// question is answered No (or Cancel), every dialog is cancelled.
#include <string>

#include "data/data_report.h"
#include "platform/ui.h"

namespace orva::cli {

class CliUi : public Ui {
  public:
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
};

// Messages through the message family of `ui`; trapped errors as
// "Error during execution of " + procedure + ": " + step on stderr.
class CliReport : public DataReport {
  public:
    explicit CliReport(Ui& ui) : ui_(ui) {}
    void Show(const std::string& procedure, const std::string& text) override;
    void Trapped(const std::string& procedure, const std::string& step) override;

  private:
    Ui& ui_;
};

}  // namespace orva::cli
