#pragma once
// The Options dialog's widgets. All rules live in OptionsDialog; the form
// names its controls as the dialog does, forwards each user event to it and
// tells it when it closes.
#include <QDialog>
#include <map>
#include <string>

#include "app/options_dialog.h"

class QButtonGroup;
class QTabWidget;
class QTableWidget;

namespace orva::gui {

class Options_Form : public QDialog, public OptionsView {
    Q_OBJECT
  public:
    explicit Options_Form(QWidget* parent = nullptr);

    void setText(const std::string& control, const std::string& text) override;
    std::string text(const std::string& control) const override;
    void setChecked(const std::string& control, bool checked) override;
    bool checked(const std::string& control) const override;
    void setOption(const std::string& group, int index) override;
    int option(const std::string& group) const override;
    void setScrollRange(const std::string& control, int minimum, int maximum) override;
    void setScrollValue(const std::string& control, int value) override;
    int scrollValue(const std::string& control) const override;
    void setGridSize(const std::string& control, int rows, int columns) override;
    void setGridText(const std::string& control, int row, int column,
                     const std::string& text) override;
    std::string gridText(const std::string& control, int row, int column) const override;
    void setGridChoices(const std::string& control, int column,
                        const std::vector<std::string>& choices) override;
    void setVisible(const std::string& control, bool visible) override;
    void showTab(int tab) override;
    void setDialogFont(const FontSpec& font) override;
    void showModal(OptionsDialog& dialog) override;
    void closeDialog() override;

    // The dialog the events go to while the form is shown (null otherwise).
    void setDialog(OptionsDialog* dialog) { dialog_ = dialog; }

  public slots:
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* control(const std::string& name) const;
    QWidget* generalTab();
    QWidget* databasesTab();
    QWidget* userTab();
    QWidget* messagesTab();
    QWidget* unitsTab();
    QWidget* titlesTab();
    QWidget* systemTab();
    QWidget* optionGroup(const char* group, const QString& title, const QStringList& captions);
    // Runs an event on the dialog, when there is one.
    template <class F>
    void forward(F event) {
        if (dialog_) event(*dialog_);
    }
    void sizeGridColumns();

    OptionsDialog* dialog_ = nullptr;
    QTabWidget* tabs_;
    QTableWidget* titles_ = nullptr;
    std::vector<std::string> gridChoices_;
    std::map<std::string, QButtonGroup*> groups_;
    int baseRow_ = 0;  // the database row Browse works on
};

}  // namespace orva::gui
