#pragma once
// MainTree: the navigator's tree, its nodes found by their keys.
#include <QTreeWidget>
#include <map>
#include <string>
#include <vector>

namespace orva::gui {

class NavigatorImages;

class NavigatorTree : public QTreeWidget {
    Q_OBJECT
  public:
    NavigatorTree(const NavigatorImages& images, QWidget* parent = nullptr);

    // As the NavigatorView port has them.
    void clearNodes();
    bool addNode(const std::string& parentKey, const std::string& key, const std::string& text,
                 int image, const std::string& before);
    void removeNode(const std::string& key);
    bool hasNode(const std::string& key) const { return nodes_.count(key) > 0; }
    std::string nodeText(const std::string& key) const;
    void setNodeText(const std::string& key, const std::string& text);
    void setNodeExpanded(const std::string& key, bool expanded);
    // Selects the node and scrolls it into view; no nodeClicked for it.
    void selectNode(const std::string& key);
    std::string selectedNode() const;
    std::vector<std::string> childNodes(const std::string& parentKey) const;
    QTreeWidgetItem* node(const std::string& key) const;

  signals:
    // The user clicked a node, moved to it with the keyboard, or pressed
    // Enter on it. Emitted once the tree has finished with the click or
    // key, never while it handles it: the receiver may remove and add nodes,
    // the current one among them. Selecting a node by program emits nothing.
    void nodeClicked(const std::string& key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void forget(QTreeWidgetItem* item);
    std::string currentKey() const;
    void emitPending();

    const NavigatorImages& images_;
    std::map<std::string, QTreeWidgetItem*> nodes_;
    // The node the user chose during the event being handled.
    std::string pending_;
};

}  // namespace orva::gui
