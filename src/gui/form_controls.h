#pragma once
// Small builders of named controls, shared by the dialogs' forms.
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace orva::gui {

// A button that is not the dialog's default merely by having the focus.
inline QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

inline QLineEdit* Edit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

}  // namespace orva::gui
