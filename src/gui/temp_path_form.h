#pragma once
// TempPath_Frm: the window of the temporary-folder organiser. All rules live
// in TempOrganizer; the form shows what the organiser sets and forwards each
// user event to it.
#include <QDialog>

#include "windows/temp_path_view.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace orva {
class TempOrganizer;
}

namespace orva::gui {

class TempPath_Frm : public QDialog, public TempPathView {
    Q_OBJECT
  public:
    explicit TempPath_Frm(TempOrganizer& organizer, QWidget* parent = nullptr);

    // TempPathView
    void setSearchedFolder(const std::string& folder) override;
    void setOlderTicked(bool ticked) override;
    void setLines(const std::vector<TempPathLine>& lines) override;
    void selectLine(int index) override;
    void setButtonEnabled(const std::string& name, bool enabled) override;
    void showModal() override;
    void closeWindow() override;

  private:
    TempOrganizer& organizer_;
    bool syncing_ = false;
    QLabel* path_;
    QTreeWidget* list_;
    QCheckBox* older_;
};

}  // namespace orva::gui
