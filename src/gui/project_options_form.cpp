/*
 * Builds the project options window and keeps it in step with a ProjectOptionsDialog. Each user
 * event calls the matching dialog handler. Then after() redraws every control from the dialog's
 * fields through refresh(), and closes the window once the dialog sets closeRequested. refresh()
 * raises syncing_ so that the list row changes it makes itself are not sent back as clicks.
 * QtProjectOptionsForm runs the form modally for pblOrganize, and OrganizeProject assembles the
 * context that call needs from the main module.
 */
#include "project_options_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/folders.h"
#include "app/main_module.h"
#include "data/defaults.h"
#include "form_controls.h"

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Unpacks a palette entry whose low byte is red: for 0x00336699, red is 0x99, green 0x66 and blue
// 0x33.
QColor Colour(int paletteIndex) {
    auto c = static_cast<std::uint32_t>(PaletteColour(paletteIndex));  // 0x00BBGGRR
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Changes a line edit only when its text differs, so the cursor stays put
// while the user types.
void SetText(QLineEdit* edit, const std::string& text) {
    QString t = Q(text);
    if (edit->text() != t) edit->setText(t);
}

}  // namespace

// Builds the controls under the object names the dialog's events use and wires each one to its
// handler. It then fills them with refresh() before sizing, because the list height depends on how
// many file lines refresh added.
ProjectOptions_Form::ProjectOptions_Form(ProjectOptionsDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName("ProjectOptions_Form");
    setModal(true);

    auto* project = new QGroupBox(tr("Project"), this);
    auto* grid = new QGridLayout(project);
    path_ = Edit(project, "ProjectPath_Tbx");
    file_ = Edit(project, "ProjectFile_Tbx");
    label_ = Edit(project, "ProjectLabel_Tbx");
    auto* browse = Button(project, "Browse_Cbt", tr("&Browse..."));
    grid->addWidget(new QLabel(tr("Project Label:"), project), 0, 0);
    grid->addWidget(label_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Project Path:"), project), 1, 0);
    grid->addWidget(path_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(new QLabel(tr("Project File:"), project), 2, 0);
    grid->addWidget(file_, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* output = new QGroupBox(tr("Output Folders"), this);
    auto* outGrid = new QGridLayout(output);
    files_ = new QListWidget(output);
    files_->setObjectName("File_Lbx");
    folders_ = new QComboBox(output);
    folders_->setObjectName("OutputFolder_Cbx");
    descr_ = Edit(output, "Descr_Tbx");
    descr_->setReadOnly(true);
    auto* add = Button(output, "AddFolder_Cbt", tr("&Add Folder..."));
    auto* beginner = Button(output, "DefaultBeginner_Cbt", tr("Beginner &Defaults"));
    auto* advanced = Button(output, "DefaultAdvanced_Cbt", tr("Ad&vanced Defaults"));
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Output Folder:"), output));
    side->addWidget(folders_);
    side->addWidget(add);
    side->addStretch(1);
    side->addWidget(beginner);
    side->addWidget(advanced);
    outGrid->addWidget(new QLabel(tr("File Type:"), output), 0, 0);
    outGrid->addWidget(files_, 1, 0);
    outGrid->addLayout(side, 1, 1);
    outGrid->addWidget(descr_, 2, 0, 1, 2);
    outGrid->setColumnStretch(0, 1);

    ok_ = Button(this, "Ok_Cbt", tr("OK"));
    ok_->setDefault(true);
    auto* cancel = Button(this, "Cancel_Cbt", tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(project);
    layout->addWidget(output, 1);
    layout->addLayout(buttons);

    // User edits only: the form's own updates go through refresh().
    connect(path_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires only for typing, not for setText, so refresh() writing the dialog's
        // text back does not call the handler again.
        dialog_.ProjectPath_Change(t.toStdString());
        after();
    });
    connect(file_, &QLineEdit::textEdited, this, [this](const QString& t) {
        dialog_.ProjectFile_Change(t.toStdString());
        after();
    });
    connect(label_, &QLineEdit::textEdited, this, [this](const QString& t) {
        dialog_.ProjectLabel_Change(t.toStdString());
        after();
    });
    // currentRowChanged also fires for refresh()'s own clear() and setCurrentRow, hence the
    // syncing_ guard. The line edits and the combo use signals that only user actions raise.
    connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        dialog_.File_Lbx_Click(row);
        after();
    });
    // activated carries the index the user picked, even when it is the one already shown.
    connect(folders_, &QComboBox::activated, this, [this](int index) {
        dialog_.OutputFolder_Cbx_Click(index);
        after();
    });
    // Binds a button to a parameterless dialog handler through a member pointer, with the same
    // refresh-and-maybe-close step as the other events.
    auto forward = [this](QPushButton* b, void (ProjectOptionsDialog::*event)()) {
        connect(b, &QPushButton::clicked, this, [this, event] {
            (dialog_.*event)();
            after();
        });
    };
    forward(browse, &ProjectOptionsDialog::Browse_Cbt_Click);
    forward(add, &ProjectOptionsDialog::AddFolder_Cbt_Click);
    forward(beginner, &ProjectOptionsDialog::DefaultBeginner_Cbt_Click);
    forward(advanced, &ProjectOptionsDialog::DefaultAdvanced_Cbt_Click);
    forward(ok_, &ProjectOptionsDialog::Ok_Cbt_Click);
    forward(cancel, &ProjectOptionsDialog::Cancel_Cbt_Click);

    // refresh() runs first so the list holds its lines before its height is measured. With rows of
    // 18 pixels, 5 lines and a 1-pixel frame, the minimum is 18 * 6 + 2 = 110, one spare row
    // included.
    refresh();
    // Room for every file type without scrolling.
    if (files_->count() > 0)
        files_->setMinimumHeight(files_->sizeHintForRow(0) * (files_->count() + 1) +
                                 2 * files_->frameWidth());
    // At least 560 pixels wide; the height is whatever the layout asks for.
    resize(sizeHint().expandedTo(QSize(560, 0)));
}

// Copies the dialog's state into the controls, changing only what differs. The file list is
// rebuilt only when its line count changes, and the folder combo only when its names differ;
// otherwise they are left as they are.
void ProjectOptions_Form::refresh() {
    syncing_ = true;
    const auto& d = dialog_;
    setWindowTitle(Q(d.caption));
    SetText(path_, d.projectPath);
    SetText(file_, d.projectFile);
    SetText(label_, d.projectLabel);
    // Only the text colour of the path field changes, taken from the dialog's palette index.
    QPalette palette = path_->palette();
    palette.setColor(QPalette::Text, Colour(d.projectPathColour));
    path_->setPalette(palette);
    ok_->setText(Q(d.okCaption));
    ok_->setEnabled(d.okEnabled);

    if (files_->count() != static_cast<int>(d.fileLines.size())) {
        files_->clear();
        for (const auto& line : d.fileLines) files_->addItem(Q(line));
    }
    if (files_->currentRow() != d.selectedType) files_->setCurrentRow(d.selectedType);

    QStringList names;
    for (const auto& n : d.names) names << Q(n);
    QStringList shown;
    for (int i = 0; i < folders_->count(); ++i) shown << folders_->itemText(i);
    if (shown != names) {
        folders_->clear();
        folders_->addItems(names);
    }
    // Set every time, even when the list was not rebuilt, since the dialog may pick another name
    // from an unchanged list.
    folders_->setCurrentIndex(d.selectedName);
    SetText(descr_, d.description);
    syncing_ = false;
}

// Closes with Rejected when the dialog marked the close as a cancel, otherwise with Accepted;
// done() ends the exec() loop running in ShowModal.
void ProjectOptions_Form::after() {
    refresh();
    if (dialog_.closeRequested) done(dialog_.cancelled ? Rejected : Accepted);
}

void ProjectOptions_Form::reject() {
    // Form_QueryUnload runs only for closes the dialog did not start itself, so the dialog hears
    // of each close once.
    if (!dialog_.closeRequested) dialog_.Form_QueryUnload();
    QDialog::reject();
}

// The form lives only for this call; the dialog outlives it and carries the outcome back to the
// caller.
void QtProjectOptionsForm::ShowModal(ProjectOptionsDialog& dialog) {
    ProjectOptions_Form form(dialog, parent_);
    form.exec();
    // However the window went away, the dialog has been told.
    if (!dialog.closeRequested) dialog.Form_QueryUnload();
}

// Builds the context pblOrganize needs: the program's ui and busy ports, this form port, the
// version title, the OrvaPath setting and database folder 0. folder, baseName and label pass
// through by reference, and pblOrganize's return value is returned as it is.
int OrganizeProject(MainModule& core, QWidget* parent, std::string& folder, std::string& baseName,
                    std::string& label, bool createMode) {
    QtProjectOptionsForm form(parent);
    std::int32_t flags = 0;
    OrganizeContext context{core.ui,
                            core.ports.busy,
                            form,
                            MainModule::VersionTitle(),
                            core.settings.OrvaPath,
                            GetDatabaseFolder(core.folders, 0, flags)};
    return pblOrganize(context, folder, baseName, label, createMode);
}

}  // namespace orva::gui
