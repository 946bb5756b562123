#include "app_icon.h"

#include <QString>

// The resource lives in a static library: naming its initialiser here makes
// the linker keep it.
static void InitAppIconResource() {
    Q_INIT_RESOURCE(app_icon);
}

QIcon orva::gui::BuiltInApplicationIcon() {
    InitAppIconResource();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/org.orva.Main/%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon orva::gui::ApplicationIcon() {
    return QIcon::fromTheme("org.orva.Main", BuiltInApplicationIcon());
}
