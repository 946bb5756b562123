/*
 * Builds the modal options dialog: seven tabs of controls named by object name, a help label, and
 * OK, Apply and Cancel buttons. The OptionsDialog logic then reads and writes those controls by
 * name, by option group and by grid cell. Every button click, grid click, scroll change and radio
 * hover is passed through forward as a lambda that calls the matching handler on the dialog.
 * showModal sets that dialog for the span of exec and clears it afterwards. An event filter tracks
 * the database row whose folder edit last had focus, reports the pointer entering radio buttons,
 * and refits the title grid's columns when its viewport resizes.
 */
#include "options_form.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/folders.h"
#include "app/main_module.h"
#include "form_controls.h"
#include "qt_ui.h"
#include "text/text.h"

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The object name of one member of a control array, formed by ControlName from the base name and
// index; the database rows and radio buttons are found again by these names.
QString Name(const char* name, int index) {
    return Q(ControlName(name, index));
}

// What each database row holds, by kind.
const char* const kDatabaseCaptions[kDatabaseKinds] = {
    "Projects",        "Speaker models",  "Wall materials",     "Light sources",
    "Textures",        "IR emitters",     "Imports (ORVA 2.1)", "Import folder 2",
    "Import folder 3", "Import folder 4", "Dry signal files"};

// The object name is what control() later finds the box by, so a check box created without one
// cannot be read or set.
QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QLabel* Label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Title grid columns: the choice column turns into combo boxes once choices are given, and the
// show column is drawn like a link.
constexpr int kTitleChoiceColumn = 1;
constexpr int kTitleShowColumn = 2;

}  // namespace

Options_Form::Options_Form(QWidget* parent) : QDialog(parent) {
    setObjectName("Options");
    // The window title is the trimmed version title followed by " Options".
    setWindowTitle(Q(Trim(MainModule::VersionTitle())) + tr(" Options"));
    setModal(true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("Options_Tab");
    // Every tab in sight: the dialog grows to the tab bar's width.
    tabs_->tabBar()->setUsesScrollButtons(false);
    // The order of these calls fixes the tab indexes 0 to 6 that showTab selects by.
    tabs_->addTab(generalTab(), tr("General"));
    tabs_->addTab(databasesTab(), tr("Databases"));
    tabs_->addTab(userTab(), tr("User"));
    tabs_->addTab(messagesTab(), tr("Messages && Data Exchange"));
    tabs_->addTab(unitsTab(), tr("Units && Font"));
    tabs_->addTab(titlesTab(), tr("Title Screens"));
    tabs_->addTab(systemTab(), tr("System Check"));

    auto* help = Label(this, "Help_Lbl");
    help->setWordWrap(true);
    help->setFrameShape(QFrame::StyledPanel);
    // Tall enough for four lines of help text before it wraps out of sight.
    help->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = Button(this, "Ok_Cbt", tr("OK"));
    ok->setDefault(true);
    auto* apply = Button(this, "Apply_Cbt", tr("&Apply"));
    auto* cancel = Button(this, "Cancel_Cbt", tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(help);
    layout->addLayout(buttons);

    // Each button only forwards its click; what OK, Apply and Cancel do is up to the dialog's
    // handlers.
    connect(ok, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.Ok_Cbt_Click(); }); });
    connect(apply, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.Apply_Cbt_Click(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.Cancel_Cbt_Click(); }); });
    // At least 640 by 520, and larger when the tabs' contents ask for more.
    resize(sizeHint().expandedTo(QSize(640, 520)));
}

QWidget* Options_Form::generalTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // The caption spans both columns; the edit below takes the stretching column and the icon sits
    // to its right.
    grid->addWidget(new QLabel(tr("ORVA Path (the program's data folder):"), page), 0, 0, 1, 2);
    grid->addWidget(Edit(page, "ORVAPath_Tbx"), 1, 0);
    auto* letter = Label(page, "Letter_Img");
    letter->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    letter->setToolTip(tr("The new font is used once the options are stored (OK or Apply)."));
    grid->addWidget(letter, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

QWidget* Options_Form::databasesTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("Database"), page), 0, 0);
    grid->addWidget(new QLabel(tr("Folder"), page), 0, 1);
    grid->addWidget(new QLabel(tr("Autoupdate"), page), 0, 2);
    // One grid row per database kind, below the header row: a caption, a folder edit and an
    // Autoupdate check. For row 3, the edit and check are named by Name("BasePath_Tbx", 3) and
    // Name("BasePath_Chk", 3).
    for (int row = 0; row < kDatabaseKinds; ++row) {
        auto* edit = Edit(page, Name("BasePath_Tbx", row));
        // The eventFilter reads baseRow on focus-in, which is how Browse knows which row it works
        // on.
        edit->setProperty("baseRow", row);
        edit->installEventFilter(this);
        grid->addWidget(new QLabel(tr(kDatabaseCaptions[row]), page), row + 1, 0);
        grid->addWidget(edit, row + 1, 1);
        grid->addWidget(Check(page, Name("BasePath_Chk", row), QString()), row + 1, 2,
                        Qt::AlignCenter);
    }
    auto* browse = Button(page, "BaseBrowse_Cbt", tr("&Browse..."));
    browse->setToolTip(tr("Choose the folder of the database row last edited"));
    // baseRow_ is read when the button is clicked, not when it is connected, so Browse acts on the
    // row whose edit most recently gained focus.
    connect(browse, &QPushButton::clicked, this,
            [this] { forward([this](auto& d) { d.BaseBrowse_Cbt_Click(baseRow_); }); });
    // Under the last database row, with a stretching row below it that keeps the rows packed at
    // the top.
    grid->addWidget(browse, kDatabaseKinds + 1, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(kDatabaseKinds + 2, 1);
    return page;
}

QWidget* Options_Form::userTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("User name:"), page), 0, 0);
    grid->addWidget(Edit(page, "UserName_Tbx"), 0, 1);
    grid->addWidget(new QLabel(tr("Firm:"), page), 1, 0);
    grid->addWidget(Edit(page, "UserFirm_Tbx"), 1, 1);
    grid->addWidget(new QLabel(tr("User ID:"), page), 2, 0);
    grid->addWidget(Edit(page, "UserID_Tbx"), 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// Each radio button's id in the group equals its index, so option() returns that index through
// checkedId. The optionGroup and optionIndex properties let the eventFilter report which option
// the pointer entered. Building a second group under the same name replaces the first in groups_.
QWidget* Options_Form::optionGroup(const char* group, const QString& title,
                                   const QStringList& captions) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* buttons = new QButtonGroup(box);
    buttons->setObjectName(group);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], box);
        b->setObjectName(Name(group, i));
        b->setProperty("optionGroup", group);
        b->setProperty("optionIndex", i);
        b->installEventFilter(this);
        buttons->addButton(b, i);
        layout->addWidget(b);
    }
    groups_[group] = buttons;
    return box;
}

// Messages check boxes and five option groups laid out in a three-by-two grid.
QWidget* Options_Form::messagesTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    auto* messages = new QGroupBox(tr("Messages"), page);
    auto* checks = new QVBoxLayout(messages);
    checks->addWidget(Check(messages, "AniMsg_Chk", tr("Animated messages")));
    checks->addWidget(Check(messages, "Snd_Chk", tr("Sounds")));
    checks->addWidget(Check(messages, "MenuHelp_Chk", tr("Menu help")));
    grid->addWidget(messages, 0, 0);
    grid->addWidget(
        optionGroup("TempFile_Obt", tr("Temporary paths and projects"),
                    {tr("Ask before removing"), tr("Remove automatically"), tr("Never remove")}),
        0, 1);
    grid->addWidget(
        optionGroup("CAApply_Obt", tr("Before applying data to other modules"),
                    {tr("Ask for checking"), tr("Check automatically"), tr("Check manually")}),
        1, 0);
    grid->addWidget(
        optionGroup("CACheck_Obt", tr("After checking data"),
                    {tr("Ask for applying"), tr("Apply automatically"), tr("Never apply")}),
        1, 1);
    grid->addWidget(optionGroup("CAUncheck_Obt", tr("Unchecked data applied by a child module"),
                                {tr("Ask for closing the others"), tr("Close the others"),
                                 tr("Others keep the old version")}),
                    2, 0);
    grid->addWidget(
        optionGroup("CAUpdate_Obt", tr("Checked data applied by a child module"),
                    {tr("Ask for applying to the others"), tr("Apply to the others automatically"),
                     tr("Never apply to the others")}),
        2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* Options_Form::unitsTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Option 0 is metres and option 1 is feet, in the order the captions are given.
    auto* units = optionGroup("Metric_Obt", tr("Length unit"), {tr("Metres [m]"), tr("Feet [ft]")});
    auto* fontBox = new QGroupBox(tr("Program font"), page);
    auto* fontLayout = new QHBoxLayout(fontBox);
    auto* fontLabel = Label(fontBox, "Font_Lbl");
    auto* font = Button(fontBox, "Font_Cbt", tr("&Font..."));
    fontLayout->addWidget(fontLabel, 1);
    fontLayout->addWidget(font);
    connect(font, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.Font_Cbt_Click(); }); });
    layout->addWidget(units);
    layout->addWidget(fontBox);
    layout->addStretch(1);
    return page;
}

QWidget* Options_Form::titlesTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // titles_ is kept because the grid functions and sizeGridColumns all work on this one table.
    titles_ = new QTableWidget(page);
    titles_->setObjectName("Title_Flex");
    titles_->verticalHeader()->hide();
    titles_->setSelectionMode(QAbstractItemView::NoSelection);
    titles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    titles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport's resize events are filtered so the column shares are recomputed whenever the
    // table's width changes.
    titles_->viewport()->installEventFilter(this);
    connect(titles_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The table row is shifted by one because the dialog counts the header as grid row 0; a
        // click on the table's first row arrives as row 1.
        forward([=](auto& d) { d.Title_Flex_Click(row + 1, column); });
    });
    auto* time = new QHBoxLayout;
    auto* scroll = new QScrollBar(Qt::Horizontal, page);
    scroll->setObjectName("TitleTime_HScr");
    scroll->setPageStep(10);
    auto* word = Label(page, "TitleTime_Lbl");
    // Room for one and a half times that text's width.
    word->setMinimumWidth(fontMetrics().horizontalAdvance("Very short") * 3 / 2);
    connect(scroll, &QScrollBar::valueChanged, this,
            [this] { forward([](auto& d) { d.TitleTime_HScr_Change(); }); });
    time->addWidget(new QLabel(tr("Title screen time:"), page));
    time->addWidget(scroll, 1);
    time->addWidget(word);
    layout->addWidget(titles_, 1);
    layout->addLayout(time);
    return page;
}

QWidget* Options_Form::systemTab() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    auto* check = new QPlainTextEdit(page);
    check->setObjectName("Check_Tbx");
    check->setReadOnly(true);
    auto* surface = new QFrame(page);
    surface->setObjectName("OglTest_Pbx");
    surface->setFrameShape(QFrame::Box);
    surface->setFixedSize(64, 64);
    auto* specs = Button(page, "CheckSpecs_Cbt", tr("&Check System"));
    auto* document = new QTextEdit(page);
    document->setObjectName("DB_Tbx");
    document->setReadOnly(true);
    auto* load = Button(page, "LoadDB_Cbt", tr("&Load Graphics Database"));
    connect(specs, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.CheckSpecs_Cbt_Click(); }); });
    connect(load, &QPushButton::clicked, this,
            [this] { forward([](auto& d) { d.LoadDB_Cbt_Click(); }); });
    // The check text spans rows 0 to 2 of the left column, and the graphics text spans rows 3 and
    // 4; rows 2 and 4 share the extra height.
    grid->addWidget(check, 0, 0, 3, 1);
    grid->addWidget(specs, 0, 1);
    grid->addWidget(surface, 1, 1, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(document, 3, 0, 2, 1);
    grid->addWidget(load, 3, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// findChild searches every descendant by object name and returns null when none matches, in which
// case each accessor below does nothing or returns its default.
QWidget* Options_Form::control(const std::string& name) const {
    return findChild<QWidget*>(Q(name));
}

// The text goes to whichever of four widget types the control turns out to be; any other type, or
// an unknown name, is ignored.
void Options_Form::setText(const std::string& name, const std::string& text) {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(Q(text));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Q(text));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(Q(text));
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(Q(text));
}

// Gives an empty string for an unknown name or a widget type not listed.
std::string Options_Form::text(const std::string& name) const {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText().toStdString();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
    return "";
}

void Options_Form::setChecked(const std::string& name, bool on) {
    if (auto* c = qobject_cast<QCheckBox*>(control(name))) c->setChecked(on);
}

bool Options_Form::checked(const std::string& name) const {
    auto* c = qobject_cast<QCheckBox*>(control(name));
    return c && c->isChecked();
}

// A valid index checks that button, and the exclusive group unchecks the rest. Any other index,
// such as -1, leaves every button in the group unchecked.
void Options_Form::setOption(const std::string& group, int index) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    QButtonGroup* g = it->second;
    if (QAbstractButton* b = g->button(index)) {
        b->setChecked(true);
        return;
    }
    // No option selected: an exclusive group cannot be cleared directly.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
}

// Gives -1 both for an unknown group and for a group with no button checked.
int Options_Form::option(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? -1 : it->second->checkedId();
}

// Like the other scroll accessors, this does nothing when the name is not a scroll bar.
void Options_Form::setScrollRange(const std::string& name, int minimum, int maximum) {
    if (auto* s = qobject_cast<QScrollBar*>(control(name))) s->setRange(minimum, maximum);
}

void Options_Form::setScrollValue(const std::string& name, int value) {
    if (auto* s = qobject_cast<QScrollBar*>(control(name))) s->setValue(value);
}

int Options_Form::scrollValue(const std::string& name) const {
    auto* s = qobject_cast<QScrollBar*>(control(name));
    return s ? s->value() : 0;
}

// The grid's row 0 is the table's header; rows 1.. are the table's rows 0..
void Options_Form::setGridSize(const std::string&, int rows, int columns) {
    // The header takes one grid row, so 5 grid rows make 4 table rows; 0 rows is held at 0 rather
    // than going negative.
    titles_->setRowCount(std::max(rows - 1, 0));
    titles_->setColumnCount(columns);
    sizeGridColumns();
}

void Options_Form::setGridText(const std::string&, int row, int column, const std::string& text) {
    if (row == 0) {
        titles_->setHorizontalHeaderItem(column, new QTableWidgetItem(Q(text)));
        return;
    }
    // Grid rows run from 1 to rowCount. With 4 table rows, grid rows 1 to 4 are accepted and 5 is
    // dropped.
    if (row > titles_->rowCount() || column >= titles_->columnCount()) return;
    // Once choices are set, this column holds a combo box instead of a text item. A combo already
    // in the cell is reused, so it keeps the choices it was built with.
    if (column == kTitleChoiceColumn && !gridChoices_.empty()) {
        auto* combo = qobject_cast<QComboBox*>(titles_->cellWidget(row - 1, column));
        if (!combo) {
            combo = new QComboBox(titles_);
            for (const auto& c : gridChoices_) combo->addItem(Q(c));
            titles_->setCellWidget(row - 1, column, combo);
        }
        int index = combo->findText(Q(text));
        // A text that is not among the choices is appended, so the combo can still show it as
        // current.
        if (index < 0) {
            combo->addItem(Q(text));
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
        return;
    }
    auto* item = new QTableWidgetItem(Q(text));
    // The show column looks like a link; its click reaches the dialog through cellClicked.
    if (column == kTitleShowColumn) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(palette().color(QPalette::Link));
        item->setToolTip(tr("Show this module's title screen now"));
    }
    titles_->setItem(row - 1, column, item);
}

std::string Options_Form::gridText(const std::string&, int row, int column) const {
    if (row == 0) {
        QTableWidgetItem* h = titles_->horizontalHeaderItem(column);
        return h ? h->text().toStdString() : "";
    }
    // A combo box in the cell takes precedence, so its current choice is read rather than any item
    // under it.
    if (auto* combo = qobject_cast<QComboBox*>(titles_->cellWidget(row - 1, column)))
        return combo->currentText().toStdString();
    QTableWidgetItem* item = titles_->item(row - 1, column);
    return item ? item->text().toStdString() : "";
}

// Only combo boxes created after this call get the new list.
void Options_Form::setGridChoices(const std::string&, int,
                                  const std::vector<std::string>& choices) {
    gridChoices_ = choices;
}

// Fewer than three columns are left as they are. The three shares add up to 95%, so a 600-pixel
// viewport gives widths of 240, 210 and 120.
void Options_Form::sizeGridColumns() {
    if (!titles_ || titles_->columnCount() < 3) return;
    int width = titles_->viewport()->width();
    const double shares[] = {0.4, 0.35, 0.2};
    for (int c = 0; c < 3; ++c) titles_->setColumnWidth(c, static_cast<int>(width * shares[c]));
}

void Options_Form::setVisible(const std::string& name, bool visible) {
    if (QWidget* w = control(name)) w->setVisible(visible);
}

void Options_Form::showTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

void Options_Form::setDialogFont(const FontSpec& font) {
    setFont(ToQFont(font));
}

// The dialog is reachable only while exec runs, so forward has no dialog once this returns.
void Options_Form::showModal(OptionsDialog& dialog) {
    dialog_ = &dialog;
    // Centred on the screen.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    exec();
    dialog_ = nullptr;
}

// accept goes through done, so closing from the dialog's side also raises Form_Unload.
void Options_Form::closeDialog() {
    accept();
}

// done runs inside exec, while dialog_ is still set, so the unload handler is called before
// QDialog hides the window and exec returns.
void Options_Form::done(int result) {
    // Closing in any way (OK, Cancel, Escape, the close box) is the unload.
    forward([](auto& d) { d.Form_Unload(); });
    QDialog::done(result);
}

// The filter never swallows an event: each case only records or forwards something, then the event
// goes on to its normal handling.
bool Options_Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && watched->property("optionGroup").isValid()) {
        std::string group = watched->property("optionGroup").toString().toStdString();
        int index = watched->property("optionIndex").toInt();
        forward([&](auto& d) { d.Option_MouseMove(group, index); });
    } else if (event->type() == QEvent::FocusIn && watched->property("baseRow").isValid()) {
        baseRow_ = watched->property("baseRow").toInt();
    } else if (event->type() == QEvent::Resize && titles_ && watched == titles_->viewport()) {
        sizeGridColumns();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orva::gui
