#pragma once
// The toolbar dialog of File > Modify Toolbar: the buttons that are not on
// the toolbar on the left, the toolbar's buttons and separators in order on
// the right.
#include <QDialog>
#include <optional>

#include "app/toolbar_layout.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace orva::gui {

class Toolbar_Form : public QDialog {
    Q_OBJECT
  public:
    // `icons` is the window whose toolbar actions (named by key) lend
    // their pictures; none: no pictures.
    Toolbar_Form(const ToolbarLayout& layout, QWidget* icons, QWidget* parent = nullptr);

    // The layout as the right-hand list shows it, cleaned as a stored one
    // is (no separator first, last or twice); nullopt while it holds no
    // button.
    std::optional<ToolbarLayout> layout() const;
    void setLayout(const ToolbarLayout& layout);

  private:
    QListWidgetItem* makeItem(const std::string& key) const;
    void add();
    void remove();
    void move(int by);
    void updateButtons();

    QWidget* icons_;
    QListWidget* available_;
    QListWidget* toolbar_;
    QPushButton* ok_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
};

// Shows the dialog modally; the chosen layout, or nullopt when cancelled.
std::optional<ToolbarLayout> EditToolbarLayout(const ToolbarLayout& layout, QWidget* parent);

}  // namespace orva::gui
