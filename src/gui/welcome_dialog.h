#pragma once
#include <QDialog>
#include <string>

class QLineEdit;

namespace orva::gui {

// Asks for the user's name on the first start.
class WelcomeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WelcomeDialog(QWidget* parent = nullptr);
    void setUserName(const std::string& name);
    std::string userName() const;

  private:
    QLineEdit* user_;
};

}  // namespace orva::gui
