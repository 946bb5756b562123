#pragma once
// SelectPath_Form: a folder picker. Linux has no drive letters, so the
// "drive" list Path_Drv offers the file system's root and the home folder;
// Path_Dir is the folder tree below the chosen one and Path_Tbx always shows
// the tree's current folder.
#include <QDialog>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace orva::gui {

class SelectPath_Form : public QDialog {
    Q_OBJECT
  public:
    explicit SelectPath_Form(const std::string& start, QWidget* parent = nullptr);

    // The tree's current folder with a trailing '/' after OK, "" otherwise.
    std::string result() const { return result_; }
    std::string currentFolder() const;

    // Shows the form modally from `start`; the chosen folder or "".
    static std::string Choose(QWidget* parent, const std::string& start);

  public slots:
    void accept() override;
    void reject() override;

  private:
    void moveTo(const QString& folder);
    void driveChanged(int index);

    QComboBox* drives_;
    QTreeView* tree_;
    QLineEdit* path_;
    QFileSystemModel* model_;
    bool loading_ = false;
    std::string result_;
};

}  // namespace orva::gui
