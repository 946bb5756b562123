#pragma once
// Where the keyboard is, at a glance: the selection of a view that has the
// focus is drawn in the highlight colour, that of a view without it in a
// quiet grey with the text's own colour.
#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>

namespace orva::gui {

inline void ShowFocusInSelection(QAbstractItemView* view, bool focused) {
    const QPalette standard = QApplication::palette(view);
    QPalette p = view->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight,
                   focused ? standard.color(group, QPalette::Highlight)
                           : standard.color(group, QPalette::Window).darker(115));
        p.setColor(group, QPalette::HighlightedText,
                   focused ? standard.color(group, QPalette::HighlightedText)
                           : p.color(group, QPalette::Text));
    }
    view->setPalette(p);
}

}  // namespace orva::gui
