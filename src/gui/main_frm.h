#pragma once
// The main window. It shows the controls and forwards the user's events to
// the core's MainModule; no rule of the program lives here.
#include <QMainWindow>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "navigator_images.h"
#include "platform/main_view.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace orva {
class MainModule;
}

namespace orva::gui {

class NavigatorList;
class NavigatorTree;

class MainFrm : public QMainWindow, public MainView {
    Q_OBJECT
  public:
    explicit MainFrm(MainModule& core, QWidget* parent = nullptr);
    ~MainFrm() override;

    // Set while the program itself unloads the window (no question asked).
    void setUnloading() { unloading_ = true; }

    // MainView / Form
    WindowState windowState() const override;
    void setWindowState(WindowState state) override;
    TwipRect geometry() const override;
    void setGeometry(const TwipRect& rect) override;
    TwipRect screen() const override;
    TwipRect virtualScreen() const override;
    TwipRect workArea() const override;
    void applyFont(const FontSpec& font) override;
    void setCaption(const std::string& caption) override;
    std::string caption() const override;
    bool hasMenuItem(const std::string& name) const override;
    void setMenuVisible(const std::string& name, bool visible) override;
    bool menuVisible(const std::string& name) const override;
    void setMenuEnabled(const std::string& name, bool enabled) override;
    // Greys the toolbar buttons that run `item` as the item is greyed.
    void syncToolbarButtons(const std::string& item);
    bool menuEnabled(const std::string& name) const override;
    void setMenuChecked(const std::string& name, bool checked) override;
    bool menuChecked(const std::string& name) const override;
    void setMenuCaption(const std::string& name, const std::string& caption) override;
    std::string menuCaption(const std::string& name) const override;
    void setToolbarLayout(const std::vector<std::string>& layout) override;
    void setStatusText(int panel, const std::string& text) override;
    std::string statusText(int panel) const override;
    void setTitlePictureVisible(bool visible) override;
    bool titlePictureVisible() const override;
    void setNavigatorVisible(bool visible) override;
    bool navigatorVisible() const override;
    void setBusyPointer(bool busy) override;
    CascadeFrame cascadeFrame() const override;

    // NavigatorView
    void treeClear() override;
    bool treeAdd(const std::string& parentKey, const std::string& key, const std::string& text,
                 int image, const std::string& before = {}) override;
    void treeRemove(const std::string& key) override;
    bool treeHas(const std::string& key) const override;
    std::string treeText(const std::string& key) const override;
    void treeSetText(const std::string& key, const std::string& text) override;
    void treeSetExpanded(const std::string& key, bool expanded) override;
    void treeSelect(const std::string& key) override;
    std::string treeSelected() const override;
    std::vector<std::string> treeChildren(const std::string& parentKey) const override;
    void listSetVisible(bool visible) override;
    std::size_t listCount() const override;
    void listClear() override;
    void listSetMode(ListMode mode) override;
    ListMode listMode() const override;
    void listAddIcon(const std::string& key, const std::string& text, int image,
                     bool ghosted) override;
    void listShowTable(std::shared_ptr<const ListTable> table) override;
    void listSetBackground(std::uint32_t rgb) override;
    std::string listSelected() const override;
    int listTextWidth(const std::string& text) const override;
    std::string listPopupMenu(const std::string& menuName,
                              const std::vector<MenuChoice>& items) override;
    void setCurrentLeaf(int image, const std::string& text) override;
    void setPickLeaf(int image, const std::string& text) override;

    QAction* action(const std::string& name) const;
    const NavigatorImages& images() const { return images_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The Window menu's entries for the open modules, made again each time
    // the menu opens; choosing one brings that module to the front.
    void listModuleWindows(QMenu* windowMenu);

  private:
    // How long a command waits for work aside before it is tried again.
    static constexpr int kCommandRetryMs = 50;
    // Runs a menu or toolbar command now, or once no work runs aside.
    void whenFree(const std::function<void()>& command);
    void buildMenus();
    void buildToolbar();
    // Menu help: the menu path of an item of `menu` ("File\Databases\...").
    std::string menuPath(QMenu* menu, QAction* item) const;
    void buildStatusBar();
    QWidget* buildListPane(QWidget* parent);
    QFrame* buildLeafInfo(QWidget* parent);
    // The navigator's events, handed to the core.
    void navigatorNodeClick(const std::string& key);
    void navigatorDblClick();
    void navigatorMouseMove(bool overItem, int image, const std::string& text);
    void navigatorRightButtonUp();
    void centreTitlePicture();
    // The frame's width on each side, known once the window manager framed
    // the mapped window; zero before.
    QMargins frameExtents() const;
    // Gives the window the outer rectangle `outer`, frame included.
    void placeOuter(const QRect& outer, const QMargins& frame);
    // Applies the pending placement as soon as the frame is known.
    void checkFrame();

    MainModule& core_;
    bool unloading_ = false;
    // The outer rectangle asked for before the frame was known: what the
    // window reports as its geometry until it is applied with the frame.
    std::optional<QRect> pendingOuter_;
    // The window manager framed the window, or it has been shown long enough
    // to say that it has no frame.
    bool frameSettled_ = false;
    std::map<std::string, QAction*> actions_;
    // The popup that holds each popup of the menus (none for the menu bar's).
    std::map<QMenu*, QMenu*> parentMenus_;
    // The toolbar's buttons by key, shown as the layout says.
    std::map<std::string, QAction*> buttons_;
    NavigatorImages images_;
    QWidget* container_ = nullptr;  // Cont_Pbx
    QSplitter* splitter_ = nullptr;
    NavigatorTree* tree_ = nullptr;  // MainTree
    QWidget* listPane_ = nullptr;    // the list with its header
    NavigatorList* list_ = nullptr;  // MainView
    QLabel* currLeafPbx_ = nullptr;  // CurrLeaf_Pbx
    QLabel* currLeafLbl_ = nullptr;  // CurrLeaf_Lbl
    QFrame* leafInfo_ = nullptr;     // LeafInfo_Pbx
    QLabel* pickLeafPbx_ = nullptr;  // PickLeaf_Pbx
    QLabel* currIconLbl_ = nullptr;  // CurrIcon_Lbl
    QLabel* title_ = nullptr;        // TitleBmp
    QToolBar* toolbar_ = nullptr;    // Main_Atb
    std::map<int, QLabel*> panels_;
};

}  // namespace orva::gui
