/*
 * The main window the core drives. It builds the navigator tree and list, the strip for the entry
 * under the pointer and a title label, plus the menus, toolbar and three status panels, from the
 * core's tables. It answers the core's view calls by forwarding them to those widgets. Menu and
 * toolbar commands go through whenFree, so none runs while core_.aside is busy. Geometry is
 * exchanged in twips and applied again once the window manager's frame is known. An
 * application-wide event filter, installed by the constructor and removed by the destructor,
 * passes typed keys to the core.
 */
#include "main_frm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <tuple>
#include <utility>

#include "app/main_menu.h"
#include "app/main_module.h"
#include "app/toolbar_layout.h"
#include "navigator_list.h"
#include "navigator_tree.h"
#include "qt_ui.h"
#include "text/text.h"
#include "toolbar_icons.h"
#include "twips.h"

#include "navigator/leaf_up.h"
#include "navigator/navigator.h"

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The key codes and shift state the core expects (those of the original
// keyboard events: F1 = 112, shift 1, ctrl 2, alt 4).
int KeyCode(int qtKey) {
    // F1..F24 give 112..135, so F5 gives 116. Letters and digits keep Qt's codes, which equal
    // ASCII. Any other key gives 0, which eventFilter does not pass on.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 65..90 as in ASCII
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    return 0;
}

// A large picture with a text beside it, in `row`.
std::pair<QLabel*, QLabel*> PictureAndText(QWidget* owner, QHBoxLayout* row,
                                           const char* pictureName, const char* textName) {
    // Both labels are children of `owner`. The picture is a fixed kLarge square, and the text
    // takes the row's spare width (stretch 1).
    row->setContentsMargins(4, 2, 4, 2);
    auto* picture = new QLabel(owner);
    picture->setObjectName(pictureName);
    picture->setFixedSize(NavigatorImages::kLarge, NavigatorImages::kLarge);
    auto* text = new QLabel(owner);
    text->setObjectName(textName);
    row->addWidget(picture);
    row->addWidget(text, 1);
    return {picture, text};
}

// Ctrl+Shift gives 3; other modifiers are left out.
int ShiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

MainFrm::MainFrm(MainModule& core, QWidget* parent) : QMainWindow(parent), core_(core) {
    setObjectName("MainFrm");

    // The container lays out the splitter above the leaf strip. title_ is its child but is not in
    // the layout: centreTitlePicture places it over the others.
    container_ = new QWidget(this);
    container_->setObjectName("Cont_Pbx");
    auto* layout = new QVBoxLayout(container_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    splitter_ = new QSplitter(Qt::Horizontal, container_);
    // The tree is added to the splitter first, so it sits on the left. The stretch factors 1:3
    // give the list three quarters of any extra width.
    tree_ = new NavigatorTree(images_, splitter_);
    tree_->setFrameShape(QFrame::Box);  // a single border
    listPane_ = buildListPane(splitter_);
    splitter_->addWidget(tree_);
    splitter_->addWidget(listPane_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 3);
    leafInfo_ = buildLeafInfo(container_);
    layout->addWidget(splitter_, 1);
    layout->addWidget(leafInfo_);
    title_ = new QLabel(container_);
    title_->setObjectName("TitleBmp");
    title_->setAlignment(Qt::AlignCenter);
    title_->setText(Q("<h1>" + Trim(MainModule::VersionTitle()) + "</h1><p>" +
                      "Acoustic simulation of rooms and sound systems</p>"));
    title_->setAutoFillBackground(true);
    // A press on the title picture is reported to the core through eventFilter.
    title_->installEventFilter(this);
    setCentralWidget(container_);

    connect(tree_, &NavigatorTree::nodeClicked, this,
            [this](const std::string& key) { navigatorNodeClick(key); });
    connect(list_, &NavigatorList::doubleClicked, this, [this] { navigatorDblClick(); });
    // The list asks for its parent leaf only when the core has a navigator; like the other
    // navigator events, it runs while the object from core_.termination.command() is held.
    connect(list_, &NavigatorList::upRequested, this, [this] {
        auto running = core_.termination.command();
        if (core_.navigator) ListParentLeaf(*core_.navigator, *this);
    });
    // Tab goes from the tree to the list and back.
    setTabOrder(tree_, list_->icons());
    setTabOrder(list_->icons(), list_->report());
    connect(list_, &NavigatorList::rightButtonReleased, this, [this] { navigatorRightButtonUp(); });
    connect(list_, &NavigatorList::mouseMoved, this,
            [this](bool overItem, int image, const std::string& text) {
                navigatorMouseMove(overItem, image, text);
            });

    buildMenus();
    buildToolbar();
    buildStatusBar();
    // The filter on qApp sees the events of every widget, so keys typed in any child reach
    // eventFilter. The destructor removes it, so it does not outlive the window.
    qApp->installEventFilter(this);
}

MainFrm::~MainFrm() {
    qApp->removeEventFilter(this);
}

// The header of the current container above the list.
QWidget* MainFrm::buildListPane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    std::tie(currLeafPbx_, currLeafLbl_) =
        PictureAndText(pane, header, "CurrLeaf_Pbx", "CurrLeaf_Lbl");
    // A label's accessible name is its text, which names the entry shown:
    // it keeps it, and says what it is in its description.
    currLeafLbl_->setAccessibleDescription(tr("The item whose entries the list shows"));
    QFont bold = currLeafLbl_->font();
    bold.setBold(true);
    // The label's font is bold and 1.2 times the size: 10 pt becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    currLeafLbl_->setFont(bold);
    column->addLayout(header);
    list_ = new NavigatorList(images_, pane);
    // Hidden while it is filled, without the header moving.
    QSizePolicy keep = list_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    list_->setSizePolicy(keep);
    column->addWidget(list_, 1);
    return pane;
}

// The strip at the bottom: the picture and text of the entry under the pointer.
QFrame* MainFrm::buildLeafInfo(QWidget* parent) {
    auto* strip = new QFrame(parent);
    strip->setObjectName("LeafInfo_Pbx");
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAccessibleName(tr("Entry under the pointer"));
    std::tie(pickLeafPbx_, currIconLbl_) =
        PictureAndText(strip, new QHBoxLayout(strip), "PickLeaf_Pbx", "CurrIcon_Lbl");
    currIconLbl_->setAccessibleDescription(tr("What a double-click on the entry does"));
    return strip;
}

void MainFrm::buildMenus() {
    // An entry is a menu when some entry names it as parent; the inner scan over all entries finds
    // that. A parent must come before its children in MainMenuItems, or menus.at throws
    // std::out_of_range.
    std::map<std::string, QMenu*> menus;
    for (const auto& def : MainMenuItems()) {
        std::string name = def.name;
        std::string parent = def.parent;
        bool isMenu = false;
        for (const auto& other : MainMenuItems())
            if (name == other.parent) isMenu = true;
        QAction* action = nullptr;
        if (isMenu) {
            QMenu* menu = parent.empty() ? menuBar()->addMenu(Q(def.caption))
                                         : menus.at(parent)->addMenu(Q(def.caption));
            menu->setObjectName(Q(name));
            menus[name] = menu;
            // parentMenus_ holds each menu's parent, null for the menus on the bar; menuPath walks
            // it upward.
            parentMenus_[menu] = parent.empty() ? nullptr : menus.at(parent);
            action = menu->menuAction();
            // Menu help: the highlighted item's text in the caption, and the
            // caption back when the menus close.
            connect(menu, &QMenu::hovered, this, [this, menu](QAction* item) {
                // A popup tells the menus that opened it of its items too:
                // each item is taken from the menu that holds it.
                if (!item->isSeparator() && menu->actions().contains(item))
                    core_.menuHelp.MenuSelect(*this, menuPath(menu, item));
            });
            if (name == "Window_Menu")
                connect(menu, &QMenu::aboutToShow, this, [this, menu] { listModuleWindows(menu); });
            if (parent.empty()) {
                // Opening a menu on the bar reports the menu's own title as the path, with no
                // parent menu.
                connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                    core_.menuHelp.MenuSelect(*this, menuPath(nullptr, menu->menuAction()));
                });
                connect(menu, &QMenu::aboutToHide, this,
                        [this] { core_.menuHelp.MenuClosed(*this); });
            }
        } else if (std::string(def.caption) == "-") {
            action = menus.at(parent)->addSeparator();
        } else {
            action = menus.at(parent)->addAction(Q(def.caption));
            // An empty shortcut string sets no shortcut.
            if (*def.shortcut) action->setShortcut(QKeySequence(Q(def.shortcut)));
            action->setCheckable(def.checkable);
            connect(action, &QAction::triggered, this,
                    [this, name] { whenFree([this, name] { core_.MenuCommand(name); }); });
        }
        // Menus and separators are stored in actions_ as well, so setMenuVisible and the other
        // lookups also reach a whole menu through its action.
        action->setObjectName(Q(name));
        action->setVisible(def.visible);
        actions_[name] = action;
    }
}

// While core_.aside is busy, the command is tried again every kCommandRetryMs. The timer is tied
// to this window, so pending retries are dropped if the window is destroyed.
void MainFrm::whenFree(const std::function<void()>& command) {
    // The user's input waits while project files are read or written aside;
    // a command that still arrives (from the accessibility bus, say) runs
    // once that work is done.
    if (core_.aside.busy()) {
        QTimer::singleShot(kCommandRetryMs, this, [this, command] { whenFree(command); });
        return;
    }
    command();
}

// Entries from the last opening are found by their moduleIndex property; the separator also
// carries one (0). They are removed and then rebuilt: a separator and one entry per open module.
// The first nine entries get the mnemonics &1..&9, and later ones get none.
void MainFrm::listModuleWindows(QMenu* windowMenu) {
    static const char* const kModuleIndex = "moduleIndex";
    for (QAction* a : windowMenu->actions())
        if (a->property(kModuleIndex).isValid()) {
            windowMenu->removeAction(a);
            a->deleteLater();
        }
    const std::vector<OpenModule> open = core_.modules->OpenModules();
    if (open.empty()) return;
    windowMenu->addSeparator()->setProperty(kModuleIndex, 0);
    int number = 0;
    for (const OpenModule& m : open) {
        ++number;
        QAction* a = windowMenu->addAction((number <= 9 ? QString("&%1 ").arg(number) : QString()) +
                                           Q(m.label()));
        a->setObjectName(QString("Window_Module%1").arg(m.index));
        a->setProperty(kModuleIndex, m.index);
        connect(a, &QAction::triggered, this, [this, index = m.index] {
            whenFree([this, index] {
                auto running = core_.termination.command();
                core_.modules->ActivateModule(index);
            });
        });
    }
}

// The offset is the title bar's height, the client top less the frame top, but at least 24. The
// frame starts one offset up and left of the central widget's corner, so the first step lands on
// that corner. For example, with the client top at 130, the frame top at 100 and the central
// widget at y 50, the offset is 30, top is 180 and 150 is returned.
CascadeFrame MainFrm::cascadeFrame() const {
    // Step 1 lies just inside the frame, under the menu bar and toolbar; each
    // step is about a title bar further, so that every title stays visible.
    const QRect client = QWidget::geometry();
    const QWidget* inner = centralWidget();
    const int offset = std::max(24, client.top() - frameGeometry().top());
    const int left = client.left() + (inner ? inner->x() : 0);
    const int top = client.top() + (inner ? inner->y() : 0);
    return {left - offset, top - offset, offset};
}

std::string MainFrm::menuPath(QMenu* menu, QAction* item) const {
    std::vector<std::string> texts;
    // Each parent is put in front, so the texts run from the menu on the bar to `item`.
    // parentMenus_.at throws for a menu buildMenus did not make.
    for (QMenu* m = menu; m; m = parentMenus_.at(m))
        texts.insert(texts.begin(), m->menuAction()->text().toStdString());
    texts.push_back(item->text().toStdString());
    return MenuHelp::MenuPath(texts);
}

void MainFrm::buildToolbar() {
    toolbar_ = addToolBar(tr("Toolbar"));
    toolbar_->setObjectName("Main_Atb");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const auto& b : ToolbarButtons()) {
        QIcon icon = ToolbarIcon(b.key, b.icon, style());
        auto* a = new QAction(icon, Q(b.toolTip), toolbar_);
        a->setObjectName(Q(b.key));
        a->setToolTip(Q(b.toolTip));
        std::string key = b.key;
        connect(a, &QAction::triggered, this,
                [this, key] { whenFree([this, key] { core_.Main_Atb_ButtonClick(key); }); });
        buttons_[key] = a;
    }
    setToolbarLayout(DefaultToolbarLayout());
}

void MainFrm::setToolbarLayout(const std::vector<std::string>& layout) {
    // The separators are owned by the toolbar and deleted here. The button actions stay in
    // buttons_ and are added again.
    for (QAction* a : toolbar_->actions()) {
        toolbar_->removeAction(a);
        if (a->isSeparator()) delete a;
    }
    for (const auto& entry : layout) {
        if (entry == kToolbarSeparator) {
            toolbar_->addSeparator();
        } else if (auto it = buttons_.find(entry); it != buttons_.end()) {
            toolbar_->addAction(it->second);
        }
    }
}

void MainFrm::buildStatusBar() {
    statusBar()->setObjectName("MainPath_StBr");
    // Panels 1 to 3; only panel 2 stretches to fill the bar.
    for (int panel = 1; panel <= 3; ++panel) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QString("MainPath_StBr_Panel%1").arg(panel));
        statusBar()->addWidget(label, panel == 2 ? 1 : 0);
        panels_[panel] = label;
    }
}

QAction* MainFrm::action(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

WindowState MainFrm::windowState() const {
    // Minimised is checked first, since a window can be minimised and maximised at once.
    if (isMinimized()) return WindowState::Minimized;
    if (isMaximized()) return WindowState::Maximized;
    return WindowState::Normal;
}

void MainFrm::setWindowState(WindowState state) {
    switch (state) {
        case WindowState::Normal:
            QMainWindow::setWindowState(Qt::WindowNoState);
            break;
        case WindowState::Minimized:
            QMainWindow::setWindowState(Qt::WindowMinimized);
            break;
        case WindowState::Maximized:
            QMainWindow::setWindowState(Qt::WindowMaximized);
            break;
    }
}

TwipRect MainFrm::geometry() const {
    // Position and size of the whole window, frame included: what the program
    // stores is what it restores.
    if (pendingOuter_) return ToTwips(*pendingOuter_, TwipsPerPixel(this));
    return ToTwips(frameGeometry(), TwipsPerPixel(this));
}

void MainFrm::setGeometry(const TwipRect& rect) {
    QRect outer = ToPixels(rect, TwipsPerPixel(this));
    // The frame is null while the window is hidden (see frameExtents) and until a window manager
    // has framed it.
    QMargins frame = frameExtents();
    // A window manager frames the window only after it is mapped. Until then
    // the rectangle is kept and applied whole; once the frame is known it is
    // applied again with the client area less the frame, so the window does
    // not grow by its frame on every run.
    if (!frameSettled_ && frame.isNull())
        pendingOuter_ = outer;
    else
        pendingOuter_.reset();
    placeOuter(outer, frame);
}

void MainFrm::placeOuter(const QRect& outer, const QMargins& frame) {
    // A window's position is that of its frame; its size is the client area's.
    move(outer.topLeft());
    // The client size is the rectangle less the frame, at least 1 pixel: 800x600 with a frame of
    // 4, 30, 4 and 4 gives 792x566.
    resize(std::max(1, outer.width() - frame.left() - frame.right()),
           std::max(1, outer.height() - frame.top() - frame.bottom()));
}

QMargins MainFrm::frameExtents() const {
    // A hidden window reports no frame, which checkFrame and setGeometry treat as a frame not yet
    // known.
    if (!isVisible()) return {};
    QRect outer = frameGeometry();
    QRect client = QMainWindow::geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

// Called from the show, move and resize events, since the frame may arrive with any of them. It
// acts once: the first time a frame is seen, any pending rectangle is applied again with that
// frame subtracted.
void MainFrm::checkFrame() {
    if (frameSettled_) return;
    QMargins frame = frameExtents();
    if (frame.isNull()) return;
    frameSettled_ = true;
    if (!pendingOuter_) return;
    QRect outer = *pendingOuter_;
    pendingOuter_.reset();
    placeOuter(outer, frame);
}

void MainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    checkFrame();
    if (frameSettled_) return;
    // Without a window manager no frame ever comes: the rectangle applied
    // whole is then the window's own.
    constexpr int kFrameWaitMs = 2000;
    // After two seconds the frame counts as settled whether or not one came, and the pending
    // rectangle is dropped, so geometry() then reports frameGeometry.
    QTimer::singleShot(kFrameWaitMs, this, [this] {
        checkFrame();
        frameSettled_ = true;
        pendingOuter_.reset();
    });
}

void MainFrm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    checkFrame();
}

TwipRect MainFrm::screen() const {
    // Without a screen, an empty TwipRect is returned; virtualScreen and workArea do the same.
    const QScreen* s = QMainWindow::screen();
    return s ? ToTwips(s->geometry(), TwipsPerPixel(this)) : TwipRect{};
}

TwipRect MainFrm::virtualScreen() const {
    const QScreen* s = QMainWindow::screen();
    return s ? ToTwips(s->virtualGeometry(), TwipsPerPixel(this)) : TwipRect{};
}

TwipRect MainFrm::workArea() const {
    // The screen less the desktop's panels, whichever edge they sit on.
    const QScreen* s = QMainWindow::screen();
    return s ? ToTwips(s->availableGeometry(), TwipsPerPixel(this)) : TwipRect{};
}

void MainFrm::applyFont(const FontSpec& spec) {
    setFont(ToQFont(spec));
}

void MainFrm::setCaption(const std::string& caption) {
    setWindowTitle(Q(caption));
}
std::string MainFrm::caption() const {
    return windowTitle().toStdString();
}

bool MainFrm::hasMenuItem(const std::string& name) const {
    return action(name) != nullptr;
}

void MainFrm::setMenuVisible(const std::string& name, bool visible) {
    if (QAction* a = action(name)) a->setVisible(visible);
    // Guarded toolbar buttons follow the item's new visibility.
    syncToolbarButtons(name);
}
bool MainFrm::menuVisible(const std::string& name) const {
    QAction* a = action(name);
    return a && a->isVisible();
}
void MainFrm::setMenuEnabled(const std::string& name, bool enabled) {
    // A menu follows its item as a widget too, so that the two never
    // disagree.
    if (auto* menu = findChild<QMenu*>(Q(name))) menu->setEnabled(enabled);
    if (QAction* a = action(name)) a->setEnabled(enabled);
    syncToolbarButtons(name);
}

void MainFrm::syncToolbarButtons(const std::string& item) {
    // A guarded button runs its item only while that is enabled and visible,
    // and looks it.
    for (const auto& b : ToolbarButtons()) {
        if (!b.guarded || item != b.item) continue;
        if (auto it = buttons_.find(b.key); it != buttons_.end())
            it->second->setEnabled(menuEnabled(item) && menuVisible(item));
    }
}
bool MainFrm::menuEnabled(const std::string& name) const {
    QAction* a = action(name);
    return a && a->isEnabled();
}
void MainFrm::setMenuChecked(const std::string& name, bool checked) {
    if (QAction* a = action(name)) {
        // Made checkable first, so an item not declared checkable can still show a check.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}
bool MainFrm::menuChecked(const std::string& name) const {
    QAction* a = action(name);
    return a && a->isChecked();
}
void MainFrm::setMenuCaption(const std::string& name, const std::string& caption) {
    if (QAction* a = action(name)) a->setText(Q(caption));
}
std::string MainFrm::menuCaption(const std::string& name) const {
    QAction* a = action(name);
    return a ? a->text().toStdString() : std::string();
}

void MainFrm::setStatusText(int panel, const std::string& text) {
    auto it = panels_.find(panel);
    // An unknown panel number is ignored here, and statusText gives an empty string for it.
    if (it != panels_.end()) it->second->setText(Q(text));
}
std::string MainFrm::statusText(int panel) const {
    auto it = panels_.find(panel);
    return it == panels_.end() ? std::string() : it->second->text().toStdString();
}

void MainFrm::setTitlePictureVisible(bool visible) {
    title_->setVisible(visible);
    if (visible) {
        // Centred and raised above the splitter and strip it lies over.
        centreTitlePicture();
        title_->raise();
    }
}
bool MainFrm::titlePictureVisible() const {
    // isHidden reports the label's own flag, so the answer holds even while the window is not
    // shown; navigatorVisible does the same.
    return !title_->isHidden();
}

void MainFrm::setNavigatorVisible(bool visible) {
    tree_->setVisible(visible);
    listPane_->setVisible(visible);
}
bool MainFrm::navigatorVisible() const {
    return !tree_->isHidden() && !listPane_->isHidden();
}

void MainFrm::setBusyPointer(bool busy) {
    // Qt stacks override cursors, so each busy call must be matched by one that is not busy.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void MainFrm::treeClear() {
    tree_->clearNodes();
}
bool MainFrm::treeAdd(const std::string& parentKey, const std::string& key, const std::string& text,
                      int image, const std::string& before) {
    return tree_->addNode(parentKey, key, text, image, before);
}
void MainFrm::treeRemove(const std::string& key) {
    tree_->removeNode(key);
}
bool MainFrm::treeHas(const std::string& key) const {
    return tree_->hasNode(key);
}
std::string MainFrm::treeText(const std::string& key) const {
    return tree_->nodeText(key);
}
void MainFrm::treeSetText(const std::string& key, const std::string& text) {
    tree_->setNodeText(key, text);
}
void MainFrm::treeSetExpanded(const std::string& key, bool expanded) {
    tree_->setNodeExpanded(key, expanded);
}
void MainFrm::treeSelect(const std::string& key) {
    tree_->selectNode(key);
}
std::string MainFrm::treeSelected() const {
    return tree_->selectedNode();
}
std::vector<std::string> MainFrm::treeChildren(const std::string& parentKey) const {
    return tree_->childNodes(parentKey);
}

void MainFrm::listSetVisible(bool visible) {
    list_->setVisible(visible);
}
std::size_t MainFrm::listCount() const {
    return list_->count();
}
void MainFrm::listClear() {
    list_->clearList();
}
void MainFrm::listSetMode(ListMode mode) {
    list_->setMode(mode);
}
ListMode MainFrm::listMode() const {
    return list_->mode();
}
void MainFrm::listAddIcon(const std::string& key, const std::string& text, int image,
                          bool ghosted) {
    list_->addIcon(key, text, image, ghosted);
}
void MainFrm::listShowTable(std::shared_ptr<const ListTable> table) {
    list_->showTable(std::move(table));
}
void MainFrm::listSetBackground(std::uint32_t rgb) {
    list_->setBackground(rgb);
}
std::string MainFrm::listSelected() const {
    return list_->selectedKey();
}
int MainFrm::listTextWidth(const std::string& text) const {
    // The text in the list's font plus the cell's own margins.
    const int pixels = list_->fontMetrics().horizontalAdvance(Q(text)) + 12;
    return static_cast<int>(pixels * TwipsPerPixel(list_));
}
std::string MainFrm::listPopupMenu(const std::string& menuName,
                                   const std::vector<MenuChoice>& items) {
    QMenu menu(this);
    menu.setObjectName(Q(menuName));
    for (const MenuChoice& item : items)
        menu.addAction(Q(item.caption))->setObjectName(Q(item.name));
    // exec blocks until an item is chosen or the menu is dismissed. The chosen item's name is
    // returned, not its caption, and an empty string when the menu is dismissed.
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->objectName().toStdString() : std::string();
}

void MainFrm::setCurrentLeaf(int image, const std::string& text) {
    currLeafPbx_->setPixmap(images_.pixmap(image, NavigatorImages::kLarge));
    currLeafLbl_->setText(Q(text));
}
void MainFrm::setPickLeaf(int image, const std::string& text) {
    pickLeafPbx_->setPixmap(images_.pixmap(image, NavigatorImages::kLarge));
    currIconLbl_->setText(Q(text));
}

// The core's navigator takes the controls' events; those that may open a
// window or start a module are commands.
void MainFrm::navigatorNodeClick(const std::string& key) {
    auto running = core_.termination.command();
    if (core_.navigator) core_.navigator->MainTree_NodeClick(key);
}
void MainFrm::navigatorDblClick() {
    auto running = core_.termination.command();
    if (core_.navigator) core_.navigator->MainView_DblClick();
}
void MainFrm::navigatorRightButtonUp() {
    auto running = core_.termination.command();
    if (core_.navigator) core_.navigator->MainView_RightButtonUp();
}
// Unlike the other three, a mouse move runs without a termination command object.
void MainFrm::navigatorMouseMove(bool overItem, int image, const std::string& text) {
    if (core_.navigator) core_.navigator->MainView_MouseMove(overItem, image, text);
}

void MainFrm::centreTitlePicture() {
    // The label is at least 320x160 and centred in the container; if the container is smaller, its
    // offsets go negative.
    QSize hint = title_->sizeHint().expandedTo(QSize(320, 160));
    QSize area = container_->size();
    title_->setGeometry((area.width() - hint.width()) / 2, (area.height() - hint.height()) / 2,
                        hint.width(), hint.height());
}

void MainFrm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    checkFrame();
    // The title is not re-centred while the window is minimised.
    if (!isMinimized() && !title_->isHidden()) centreTitlePicture();
}

void MainFrm::mousePressEvent(QMouseEvent* event) {
    // The core hears of the press before Qt handles it.
    core_.Form_MouseDown();
    QMainWindow::mousePressEvent(event);
}

bool MainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::MouseButtonPress) {
        core_.Form_MouseDown();
        // false lets the label still receive the press.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // Every key typed anywhere in this window reaches the window first.
        // Keys travel from the focus widget up to the window; take each once,
        // at its first receiver.
        auto* w = qobject_cast<QWidget*>(watched);
        // With no focus widget, the window itself is the first receiver.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Only keys of this window are taken, not those of other top-level windows. An
        // auto-repeated key is dropped, so a held key reaches the core once.
        if (w && w == first && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat()) {
                int code = KeyCode(key->key());
                if (code != 0) core_.Form_KeyDown(code, ShiftState(key->modifiers()));
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrm::closeEvent(QCloseEvent* event) {
    // After setUnloading, the window closes without asking the core.
    if (unloading_) {
        event->accept();
        return;
    }
    // The close button or the window manager: the same question as Exit.
    auto running = core_.termination.command();
    // A true answer from Form_QueryUnload cancels the close, and the window stays open.
    if (core_.Form_QueryUnload(kUnloadFormControlMenu))
        event->ignore();
    else
        event->accept();
}

}  // namespace orva::gui
