#pragma once
// Finding a form's control by its name in the GUI tests: a control that is
// missing ends the test at once, naming it.
#include <QWidget>

namespace orva::testing {

template <class T>
T* Child(QWidget& form, const char* name) {
    T* c = form.findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
}

}  // namespace orva::testing
