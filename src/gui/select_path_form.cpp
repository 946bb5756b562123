/*
 * A modal folder picker with three controls: a combo of roots, a tree of the folders below the
 * chosen root, and a read-only field showing the current folder. The roots are the file system
 * root and, when it differs, the home folder. The constructor picks the starting folder with
 * loading_ set, so the combo's change signal does not move the tree a second time. Later root
 * changes reset the tree's root and move to it. accept() stores the current folder as the result
 * and reject() clears it; Choose() runs the form and returns that result, empty on cancel.
 */
#include "select_path_form.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "text/paths.h"
#include "text/text.h"

namespace orva::gui {

SelectPath_Form::SelectPath_Form(const std::string& start, QWidget* parent) : QDialog(parent) {
    setObjectName("SelectPath_Form");
    setWindowTitle(tr("Select Path"));
    setModal(true);

    drives_ = new QComboBox(this);
    drives_->setObjectName("Path_Drv");
    drives_->addItem("/", "/");
    QString home = QDir::homePath();
    if (!home.isEmpty() && home != "/") drives_->addItem(home, home);

    model_ = new QFileSystemModel(this);
    // Only folders are listed, without the . and .. entries.
    model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath("/");
    tree_ = new QTreeView(this);
    tree_->setObjectName("Path_Dir");
    tree_->setModel(model_);
    // Every column but the name is hidden.
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->header()->hide();

    path_ = new QLineEdit(this);
    path_->setObjectName("Path_Tbx");
    path_->setReadOnly(true);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("Ok_Cbt");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("Cancel_Cbt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path_);
    layout->addWidget(drives_);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(ok, &QPushButton::clicked, this, &SelectPath_Form::accept);
    connect(cancel, &QPushButton::clicked, this, &SelectPath_Form::reject);
    connect(drives_, &QComboBox::currentIndexChanged, this, &SelectPath_Form::driveChanged);
    // Folders are read in the background and sorted after reading: show the
    // current one again once that is done.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        QTimer::singleShot(0, this, [this] {
            tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { path_->setText(QString::fromStdString(currentFolder())); });

    // Start in the given folder (as found without regard to case), on the
    // "drive" that holds it.
    loading_ = true;
    QString folder = QString::fromStdString(ResolveNoCase(start));
    // An empty or missing start falls back to the process's current folder.
    if (start.empty() || !FolderExists(start)) folder = QDir::currentPath();
    QString clean = QDir::cleanPath(folder);
    int drive = 0;
    // The last root that equals the folder or contains it wins; entry 0 is "/" and matches
    // anything. With home at /home/u, the folder /home/u/x picks entry 1.
    for (int i = 1; i < drives_->count(); ++i) {
        QString root = drives_->itemData(i).toString();
        if (clean == root || clean.startsWith(root + "/")) drive = i;
    }
    drives_->setCurrentIndex(drive);
    tree_->setRootIndex(model_->index(drives_->itemData(drive).toString()));
    moveTo(clean);
    loading_ = false;
}

// Uses the current item, else the tree's root, else the combo's root, and always returns it
// through WithSlash.
std::string SelectPath_Form::currentFolder() const {
    QModelIndex current = tree_->currentIndex();
    QString folder =
        current.isValid() ? model_->filePath(current) : model_->filePath(tree_->rootIndex());
    if (folder.isEmpty()) folder = drives_->currentData().toString();
    return WithSlash(folder.toStdString());
}

void SelectPath_Form::moveTo(const QString& folder) {
    QModelIndex index = model_->index(folder);
    // A folder the model cannot find falls back to the root being shown.
    if (!index.isValid()) index = tree_->rootIndex();
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    tree_->expand(index);
    path_->setText(QString::fromStdString(currentFolder()));
}

void SelectPath_Form::driveChanged(int index) {
    // Skipped during the constructor, which sets the root and moves the tree itself, and for the
    // -1 an emptied combo sends.
    if (loading_ || index < 0) return;
    QString root = drives_->itemData(index).toString();
    tree_->setRootIndex(model_->index(root));
    moveTo(root);
}

void SelectPath_Form::accept() {
    result_ = currentFolder();
    QDialog::accept();
}

void SelectPath_Form::reject() {
    result_.clear();
    QDialog::reject();
}

// Blocks until the form closes; an empty string means Cancel, Escape or the close box.
std::string SelectPath_Form::Choose(QWidget* parent, const std::string& start) {
    SelectPath_Form form(start, parent);
    form.exec();
    return form.result();
}

}  // namespace orva::gui
