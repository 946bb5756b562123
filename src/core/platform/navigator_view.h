#pragma once
// The navigator's controls as the core sees them: the tree (MainTree) with
// nodes by key, the list (MainView) as large icons or as a report backed by
// a table, the header of the current container and the hover picture.
// Images are 1-based indices into the main window's image lists; 0 is none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orva {

// The rows of a report view. The view asks only for the rows it shows, so a
// table of any size costs about the same to show; implementations format
// their cells on demand and must answer any row below rowCount().
class ListTable {
  public:
    virtual ~ListTable() = default;
    virtual int columnCount() const = 0;
    virtual std::string header(int column) const = 0;
    // Width in twips.
    virtual int columnWidth(int column) const = 0;
    virtual std::size_t rowCount() const = 0;
    // "T" + row number, or a catalogue key ("C"/"L" + id) for desktop rows.
    virtual std::string key(std::size_t row) const = 0;
    virtual std::string cell(std::size_t row, int column) const = 0;
    virtual int image(std::size_t row) const {
        (void)row;
        return 0;
    }
    virtual bool ghosted(std::size_t row) const {
        (void)row;
        return false;
    }
};

enum class ListMode { Icons, Report };

// An item of a popup menu: its control name and its caption.
struct MenuChoice {
    std::string name;
    std::string caption;
};

class NavigatorView {
  public:
    virtual ~NavigatorView() = default;

    // MainTree. An empty parent key adds a top-level node. `before` names a
    // sibling the node goes in front of; empty appends. Adding a key that
    // exists, or under a parent that does not, does nothing and answers false.
    virtual void treeClear() = 0;
    virtual bool treeAdd(const std::string& parentKey, const std::string& key,
                         const std::string& text, int image, const std::string& before = {}) = 0;
    // Removes the node and everything below it; an unknown key is ignored.
    virtual void treeRemove(const std::string& key) = 0;
    virtual bool treeHas(const std::string& key) const = 0;
    virtual std::string treeText(const std::string& key) const = 0;
    virtual void treeSetText(const std::string& key, const std::string& text) = 0;
    virtual void treeSetExpanded(const std::string& key, bool expanded) = 0;
    // Selects the node (and makes it visible); an unknown key is ignored.
    virtual void treeSelect(const std::string& key) = 0;
    // The selected node's key; empty when none is.
    virtual std::string treeSelected() const = 0;
    // The keys of a node's children in display order (empty parent: the top level).
    virtual std::vector<std::string> treeChildren(const std::string& parentKey) const = 0;

    // MainView. Hidden while it is filled; shown again afterwards.
    virtual void listSetVisible(bool visible) = 0;
    virtual std::size_t listCount() const = 0;
    // Removes every item, every column header and any table.
    virtual void listClear() = 0;
    // The large-icon view with its items.
    virtual void listSetMode(ListMode mode) = 0;
    virtual ListMode listMode() const = 0;
    virtual void listAddIcon(const std::string& key, const std::string& text, int image,
                             bool ghosted) = 0;
    // The report view over `table` (shown in report mode).
    virtual void listShowTable(std::shared_ptr<const ListTable> table) = 0;
    // The list's background, 0xRRGGBB.
    virtual void listSetBackground(std::uint32_t rgb) = 0;
    // The key of the selected item; empty when none is.
    virtual std::string listSelected() const = 0;
    // The width of a text in the list's font, in twips; 0 when the view
    // cannot measure (the tables then estimate it).
    virtual int listTextWidth(const std::string& text) const {
        (void)text;
        return 0;
    }
    // Opens the popup menu `menuName` with these items at the pointer and
    // waits for the user: the name of the item chosen, empty when the menu
    // was closed without a choice.
    virtual std::string listPopupMenu(const std::string& menuName,
                                      const std::vector<MenuChoice>& items) = 0;

    // The header above the list (CurrLeaf_Pbx, CurrLeaf_Lbl) and the hover
    // picture with its label (PickLeaf_Pbx, CurrIcon_Lbl); image 0 clears.
    virtual void setCurrentLeaf(int image, const std::string& text) = 0;
    virtual void setPickLeaf(int image, const std::string& text) = 0;
};

}  // namespace orva
