/*
 * Edits a toolbar layout, a list of button keys and separators, with two list widgets. The
 * available list holds a separator entry at row 0 followed by the buttons not on the toolbar in
 * button-table order; the toolbar list holds the layout in order. Each item keeps its key under
 * kKeyRole, so captions and icons are only for display. add, remove and move keep this split and
 * then call updateButtons, which enables OK only while layout() yields a value. EditToolbarLayout
 * runs the dialog modally and returns that layout on OK.
 */
#include "toolbar_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/main_menu.h"
#include "form_controls.h"

namespace orva::gui {
namespace {

// Items carry their key in this data role, apart from the caption shown.
constexpr int kKeyRole = Qt::UserRole;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string KeyOf(const QListWidgetItem* item) {
    // Reads the key stored by makeItem, never the caption, which may be a tool tip.
    return item->data(kKeyRole).toString().toStdString();
}

}  // namespace

Toolbar_Form::Toolbar_Form(const ToolbarLayout& layout, QWidget* icons, QWidget* parent)
    : QDialog(parent), icons_(icons) {
    setObjectName("Toolbar_Form");
    setWindowTitle(tr("Modify Toolbar"));
    setModal(true);

    available_ = new QListWidget(this);
    available_->setObjectName("Available_Lbx");
    toolbar_ = new QListWidget(this);
    toolbar_->setObjectName("Toolbar_Lbx");
    add_ = Button(this, "Add_Cbt", tr("&Add ->"));
    remove_ = Button(this, "Remove_Cbt", tr("<- &Remove"));
    up_ = Button(this, "Up_Cbt", tr("Move &Up"));
    down_ = Button(this, "Down_Cbt", tr("Move &Down"));
    auto* reset = Button(this, "Reset_Cbt", tr("Re&set"));
    ok_ = Button(this, "Ok_Cbt", tr("OK"));
    ok_->setDefault(true);
    auto* cancel = Button(this, "Cancel_Cbt", tr("Cancel"));

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add_);
    middle->addWidget(remove_);
    middle->addStretch(1);
    auto* side = new QVBoxLayout;
    side->addStretch(1);
    side->addWidget(up_);
    side->addWidget(down_);
    side->addStretch(1);
    side->addWidget(reset);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Available buttons:"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Toolbar buttons:"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(toolbar_, 1, 2);
    grid->addLayout(side, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &Toolbar_Form::add);
    connect(remove_, &QPushButton::clicked, this, &Toolbar_Form::remove);
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    // Reset rebuilds both lists from the default layout, discarding unsaved edits in the dialog.
    connect(reset, &QPushButton::clicked, this, [this] { setLayout(DefaultToolbarLayout()); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click does what the Add and Remove buttons do.
    connect(available_, &QListWidget::itemDoubleClicked, this, &Toolbar_Form::add);
    connect(toolbar_, &QListWidget::itemDoubleClicked, this, &Toolbar_Form::remove);
    connect(available_, &QListWidget::currentRowChanged, this, &Toolbar_Form::updateButtons);
    connect(toolbar_, &QListWidget::currentRowChanged, this, &Toolbar_Form::updateButtons);

    // Filled after the connections, so the row changes made while filling already update the
    // buttons.
    setLayout(layout);
    // Never smaller than 520 by 380, however small the size hint is.
    resize(sizeHint().expandedTo(QSize(520, 380)));
}

QListWidgetItem* Toolbar_Form::makeItem(const std::string& key) const {
    auto* item = new QListWidgetItem;
    item->setData(kKeyRole, Q(key));
    // The separator entry gets a fixed caption and no icon.
    if (key == kToolbarSeparator) {
        item->setText(tr("--- Separator ---"));
        return item;
    }
    const auto buttons = ToolbarButtons();
    auto b = std::find_if(buttons.begin(), buttons.end(),
                          [&](const ToolbarButtonDef& d) { return key == d.key; });
    // A key missing from the button table is shown as the key itself.
    item->setText(b == buttons.end() ? Q(key) : Q(b->toolTip));
    // The picture is borrowed from a QAction child of icons_ named by the key; without one the
    // item has no icon.
    if (icons_)
        if (auto* action = icons_->findChild<QAction*>(Q(key))) item->setIcon(action->icon());
    return item;
}

void Toolbar_Form::setLayout(const ToolbarLayout& layout) {
    toolbar_->clear();
    available_->clear();
    for (const auto& entry : layout) toolbar_->addItem(makeItem(entry));
    // A separator can always be added; a button only once.
    available_->addItem(makeItem(kToolbarSeparator));
    for (const auto& b : ToolbarButtons())
        if (std::find(layout.begin(), layout.end(), b.key) == layout.end())
            available_->addItem(makeItem(b.key));
    // Row 0 is always the separator, so after filling the available list always has a current
    // item; the toolbar list has none when the layout is empty.
    available_->setCurrentRow(0);
    toolbar_->setCurrentRow(toolbar_->count() > 0 ? 0 : -1);
    updateButtons();
}

std::optional<ToolbarLayout> Toolbar_Form::layout() const {
    ToolbarLayout entries;
    for (int i = 0; i < toolbar_->count(); ++i) entries.push_back(KeyOf(toolbar_->item(i)));
    // Round-tripping through encode and decode makes the result what a stored layout would read
    // back as.
    return DecodeToolbarLayout(EncodeToolbarLayout(entries));
}

void Toolbar_Form::add() {
    QListWidgetItem* item = available_->currentItem();
    if (!item) return;
    const std::string key = KeyOf(item);
    // Behind the toolbar's current entry, or at the end.
    const int at = toolbar_->currentRow() < 0 ? toolbar_->count() : toolbar_->currentRow() + 1;
    // With toolbar row 2 current the entry goes in at row 3; with no current row it is appended.
    toolbar_->insertItem(at, makeItem(key));
    toolbar_->setCurrentRow(at);
    // The separator stays available for further use; a button leaves the list, and takeItem hands
    // the item over, so it is deleted here.
    if (key != kToolbarSeparator) delete available_->takeItem(available_->row(item));
    updateButtons();
}

void Toolbar_Form::remove() {
    const int row = toolbar_->currentRow();
    if (row < 0) return;
    QListWidgetItem* item = toolbar_->takeItem(row);
    // The key is read before the taken item is deleted.
    const std::string key = KeyOf(item);
    delete item;
    if (key != kToolbarSeparator) {
        // Back in the order of the button table, behind the separator entry.
        const auto buttons = ToolbarButtons();
        // A key's place in the button table; a key not in the table gets the table's size and so
        // sorts after every known button.
        auto position = [&](const std::string& k) {
            return std::find_if(buttons.begin(), buttons.end(),
                                [&](const ToolbarButtonDef& d) { return k == d.key; }) -
                   buttons.begin();
        };
        // Starts at 1 to stay behind the separator entry. With table A, B, C, D and available list
        // [separator, A, D], removing C stops at row 2 and gives [separator, A, C, D].
        int at = 1;
        while (at < available_->count() && position(KeyOf(available_->item(at))) < position(key))
            ++at;
        available_->insertItem(at, makeItem(key));
    }
    // Keeps the same row current, or the new last row when the last one was removed; an emptied
    // list gives -1.
    toolbar_->setCurrentRow(std::min(row, toolbar_->count() - 1));
    updateButtons();
}

void Toolbar_Form::move(int by) {
    const int row = toolbar_->currentRow();
    const int to = row + by;
    // Does nothing without a current row or when the move would pass either end.
    if (row < 0 || to < 0 || to >= toolbar_->count()) return;
    // Take then insert: row 1 moved by +1 leaves a shorter list, and inserting at 2 places it
    // after the entry that was at row 2.
    toolbar_->insertItem(to, toolbar_->takeItem(row));
    toolbar_->setCurrentRow(to);
    updateButtons();
}

void Toolbar_Form::updateButtons() {
    const int row = toolbar_->currentRow();
    add_->setEnabled(available_->currentItem() != nullptr);
    remove_->setEnabled(row >= 0);
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < toolbar_->count());
    // OK stays disabled while the toolbar list does not make a valid layout.
    ok_->setEnabled(layout().has_value());
}

std::optional<ToolbarLayout> EditToolbarLayout(const ToolbarLayout& layout, QWidget* parent) {
    // The parent window serves both as the dialog's owner and as the source of the toolbar icons.
    Toolbar_Form form(layout, parent, parent);
    // Cancel or closing the window yields nullopt; only OK returns the edited layout.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.layout();
}

}  // namespace orva::gui
