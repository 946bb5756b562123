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
    // The user clicked a node, or moved to it with the keyboard.
    void nodeClicked(const std::string& key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void forget(QTreeWidgetItem* item);

    const NavigatorImages& images_;
    std::map<std::string, QTreeWidgetItem*> nodes_;
    // Set while a key moves the current node: that is the user's choice.
    bool keyMoving_ = false;
};

}  // namespace orva::gui
