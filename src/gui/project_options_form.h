#pragma once
// ProjectOptions_Form: the widgets of the project options dialog. All rules
// live in ProjectOptionsDialog; the form forwards each user event to it and
// shows its state afterwards.
#include <QDialog>
#include <string>

#include "project/project_options.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orva {
class MainModule;
}

namespace orva::gui {

class ProjectOptions_Form : public QDialog {
    Q_OBJECT
  public:
    explicit ProjectOptions_Form(ProjectOptionsDialog& dialog, QWidget* parent = nullptr);

    // Shows the presenter's state in the controls.
    void refresh();

  protected:
    // Escape and the window's close box: the dialog counts them as Cancel.
    void reject() override;

  private:
    // After an event: show the state, and close when the event asked for it.
    void after();

    ProjectOptionsDialog& dialog_;
    bool syncing_ = false;
    QLineEdit* path_;
    QLineEdit* file_;
    QLineEdit* label_;
    QListWidget* files_;
    QComboBox* folders_;
    QLineEdit* descr_;
    QPushButton* ok_;
};

// The form port for pblOrganize: shows ProjectOptions_Form modally.
class QtProjectOptionsForm : public ProjectOptionsForm {
  public:
    explicit QtProjectOptionsForm(QWidget* parent) : parent_(parent) {}
    void ShowModal(ProjectOptionsDialog& dialog) override;

  private:
    QWidget* parent_;
};

// pblOrganize with the real dialog, the program's ports, ORVASubF.ini in
// OrvaPath and the projects folder; for the main window's commands.
int OrganizeProject(MainModule& core, QWidget* parent, std::string& folder, std::string& baseName,
                    std::string& label, bool createMode);

}  // namespace orva::gui
