#include "navigator_tree.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "focus_highlight.h"
#include "navigator_images.h"

namespace orva::gui {
namespace {

constexpr int kKeyRole = Qt::UserRole;

std::string KeyOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kKeyRole).toString().toStdString() : std::string();
}

// The text shown, and read by a screen reader.
void SetItemText(QTreeWidgetItem* item, const std::string& text) {
    item->setText(0, QString::fromStdString(text));
    item->setData(0, Qt::AccessibleTextRole, item->text(0));
}

}  // namespace

NavigatorTree::NavigatorTree(const NavigatorImages& images, QWidget* parent)
    : QTreeWidget(parent), images_(images) {
    setObjectName("MainTree");
    setAccessibleName(tr("Navigator"));
    setAccessibleDescription(tr("The suite's tasks and the project's data"));
    setHeaderHidden(true);
    setColumnCount(1);
    // Hidden, but a screen reader reads it as the column's name.
    setHeaderLabels({tr("Navigator")});
    setIconSize(QSize(NavigatorImages::kSmall, NavigatorImages::kSmall));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { pending_ = KeyOf(item); });
    ShowFocusInSelection(this, false);
}

void NavigatorTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    ShowFocusInSelection(this, true);
}

void NavigatorTree::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    ShowFocusInSelection(this, false);
}

std::string NavigatorTree::currentKey() const {
    return KeyOf(currentItem());
}

// Listing a node refreshes the project's nodes, which removes and adds the
// current node again. Done inside the tree's own handling of a key, that
// would change the current node under the view's feet, and each change would
// list the node anew without end.
void NavigatorTree::emitPending() {
    if (pending_.empty()) return;
    const std::string key = std::move(pending_);
    pending_.clear();
    emit nodeClicked(key);
}

void NavigatorTree::keyPressEvent(QKeyEvent* event) {
    pending_.clear();
    QTreeWidgetItem* item = currentItem();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && item &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // As a double click on the node: it opens.
        item->setExpanded(true);
        pending_ = KeyOf(item);
        event->accept();
    } else {
        const std::string before = currentKey();
        QTreeWidget::keyPressEvent(event);
        if (currentKey() != before) pending_ = currentKey();
    }
    emitPending();
}

void NavigatorTree::mouseReleaseEvent(QMouseEvent* event) {
    pending_.clear();
    QTreeWidget::mouseReleaseEvent(event);
    emitPending();
}

QTreeWidgetItem* NavigatorTree::node(const std::string& key) const {
    auto it = nodes_.find(key);
    return it == nodes_.end() ? nullptr : it->second;
}

void NavigatorTree::clearNodes() {
    nodes_.clear();
    clear();
}

bool NavigatorTree::addNode(const std::string& parentKey, const std::string& key,
                            const std::string& text, int image, const std::string& before) {
    if (hasNode(key)) return false;
    QTreeWidgetItem* parent = parentKey.empty() ? invisibleRootItem() : node(parentKey);
    if (!parent) return false;
    auto* item = new QTreeWidgetItem;
    SetItemText(item, text);
    item->setData(0, kKeyRole, QString::fromStdString(key));
    item->setIcon(0, images_.icon(image));
    // In front of the named sibling; at the end when it is no sibling.
    QTreeWidgetItem* next = before.empty() ? nullptr : node(before);
    const int at = next && next->parent() == (parentKey.empty() ? nullptr : parent)
                       ? parent->indexOfChild(next)
                       : -1;
    if (at >= 0)
        parent->insertChild(at, item);
    else
        parent->addChild(item);
    nodes_[key] = item;
    return true;
}

void NavigatorTree::forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
    nodes_.erase(KeyOf(item));
}

void NavigatorTree::removeNode(const std::string& key) {
    QTreeWidgetItem* item = node(key);
    if (!item) return;
    forget(item);
    delete item;  // a tree item's owner is its tree: deleting takes it out
}

std::string NavigatorTree::nodeText(const std::string& key) const {
    QTreeWidgetItem* item = node(key);
    return item ? item->text(0).toStdString() : std::string();
}

void NavigatorTree::setNodeText(const std::string& key, const std::string& text) {
    if (QTreeWidgetItem* item = node(key)) SetItemText(item, text);
}

void NavigatorTree::setNodeExpanded(const std::string& key, bool expanded) {
    if (QTreeWidgetItem* item = node(key)) item->setExpanded(expanded);
}

void NavigatorTree::selectNode(const std::string& key) {
    QTreeWidgetItem* item = node(key);
    if (!item) return;
    setCurrentItem(item);
    scrollToItem(item);
}

std::string NavigatorTree::selectedNode() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? std::string() : KeyOf(items.front());
}

std::vector<std::string> NavigatorTree::childNodes(const std::string& parentKey) const {
    std::vector<std::string> keys;
    const QTreeWidgetItem* parent = parentKey.empty() ? invisibleRootItem() : node(parentKey);
    if (!parent) return keys;
    for (int i = 0; i < parent->childCount(); ++i) keys.push_back(KeyOf(parent->child(i)));
    return keys;
}

}  // namespace orva::gui
