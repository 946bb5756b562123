#include "welcome_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_module.h"
#include "text/text.h"

namespace orva::gui {

WelcomeDialog::WelcomeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("Welcome");
    setWindowTitle(QString::fromStdString("Welcome to " + Trim(MainModule::VersionTitle())));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("Welcome! Please enter your name:"), this);
    user_ = new QLineEdit(this);
    user_->setObjectName("User_Tbx");
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("Ok_Cbt");
    ok->setDefault(true);
    layout->addWidget(text);
    layout->addWidget(user_);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Wide enough for the whole title beside the window's buttons: the title
    // bar's font is the desktop's, so the width is measured a little large.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    setMinimumWidth(metrics.horizontalAdvance(windowTitle()) * 5 / 4 + 160);
}

void WelcomeDialog::setUserName(const std::string& name) {
    user_->setText(QString::fromStdString(CleanText(name)));
    user_->selectAll();
}

std::string WelcomeDialog::userName() const {
    return user_->text().toStdString();
}

}  // namespace orva::gui
