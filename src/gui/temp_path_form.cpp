/*
 * Qt window that carries out TempPathView for a TempOrganizer: the organiser pushes the searched
 * folder, the tick, the lines, the selection and the button states through the setters, and the
 * constructor's connections forward each click back to the organiser's handlers. syncing_ is
 * raised while setLines and selectLine change the list, so the currentItemChanged handler does not
 * report those changes to the organiser as user clicks. showModal blocks in the dialog's loop
 * until closeWindow ends it.
 */
#include "temp_path_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/kinds.h"
#include "windows/temp_organizer.h"

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The six kinds whose counts fill columns 2 to 7, between Folder and Project and the Date column;
// the literal 2 to 8 loops below assume exactly six entries here.
constexpr int kCountKinds[] = {kKindVertex,      kKindEdge, kKindFace,
                               kKindLoudspeaker, kKindArea, kKindSeat};

}  // namespace

TempPath_Frm::TempPath_Frm(TempOrganizer& organizer, QWidget* parent)
    : QDialog(parent), organizer_(organizer) {
    setObjectName("TempPath_Frm");
    setWindowTitle(tr("Temporary Projects"));
    setModal(true);

    path_ = new QLabel(this);
    path_->setObjectName("OrvaPath_Lbl");
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    list_ = new QTreeWidget(this);
    list_->setObjectName("Temp_LView");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    QStringList titles{tr("Folder"), tr("Project")};
    for (int kind : kCountKinds) titles << Q(KindLabel(kind, true, false));
    titles << tr("Date");
    list_->setHeaderLabels(titles);
    // Only the count columns are right-aligned; Folder, Project and Date keep the default
    // alignment.
    for (int c = 2; c < 8; ++c) list_->headerItem()->setTextAlignment(c, Qt::AlignRight);

    older_ = new QCheckBox(tr("Only folders &older than yesterday"), this);
    older_->setObjectName("Older_Chk");

    auto* open = Button(this, "Open_Cbt", tr("&Open"));
    auto* saveAs = Button(this, "SaveAs_Cbt", tr("&Save As..."));
    auto* remove = Button(this, "Delete_Cbt", tr("&Delete"));
    auto* cancel = Button(this, "Cancel_Cbt", tr("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(older_);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(saveAs);
    buttons->addWidget(remove);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(path_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Ignores changes made while the form itself is filling or selecting, and a null item when
        // the list is cleared.
        if (syncing_ || !item) return;
        organizer_.Temp_LView_Click(list_->indexOfTopLevelItem(item));
    });
    // A click, not a programmatic change, re-runs the organiser.
    connect(older_, &QCheckBox::clicked, this,
            [this](bool checked) { organizer_.Older_Chk_Click(checked); });
    connect(open, &QPushButton::clicked, this, [this] { organizer_.Open_Cbt_Click(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { organizer_.SaveAs_Cbt_Click(); });
    connect(remove, &QPushButton::clicked, this, [this] { organizer_.Delete_Cbt_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { organizer_.Cancel_Cbt_Click(); });

    resize(900, 360);
}

void TempPath_Frm::setSearchedFolder(const std::string& folder) {
    path_->setText(Q(folder));
}

void TempPath_Frm::setOlderTicked(bool ticked) {
    older_->setChecked(ticked);
}

void TempPath_Frm::setLines(const std::vector<TempPathLine>& lines) {
    syncing_ = true;
    list_->clear();
    for (const auto& line : lines) {
        QStringList texts{Q(line.folder), Q(line.project)};
        // Each count string becomes the next column in order, so line.counts is expected to match
        // kCountKinds in length and order.
        for (const auto& count : line.counts) texts << Q(count);
        texts << Q(line.date);
        auto* item = new QTreeWidgetItem(list_, texts);
        for (int c = 2; c < 8; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Columns are resized after all rows exist, so each width fits the widest new text.
    for (int c = 0; c < list_->columnCount(); ++c) list_->resizeColumnToContents(c);
    syncing_ = false;
}

void TempPath_Frm::selectLine(int index) {
    syncing_ = true;
    // A negative index means no selection: the current item is cleared along with any highlighted
    // row.
    QTreeWidgetItem* item = index >= 0 ? list_->topLevelItem(index) : nullptr;
    list_->setCurrentItem(item);
    if (!item) list_->clearSelection();
    syncing_ = false;
}

void TempPath_Frm::setButtonEnabled(const std::string& name, bool enabled) {
    // Buttons are found by object name, such as "Open_Cbt" or "Delete_Cbt"; a name that matches no
    // button is silently ignored.
    if (auto* b = findChild<QPushButton*>(Q(name))) b->setEnabled(enabled);
}

void TempPath_Frm::showModal() {
    // Blocks until closeWindow or the window's own close ends the dialog.
    exec();
}

void TempPath_Frm::closeWindow() {
    // Ends the exec started by showModal, with Accepted as its result.
    done(Accepted);
}

}  // namespace orva::gui
