/*
 * Implements the Ui port with Qt's standard dialogs, each run modally under parent_, which
 * QPointer turns to null once that window is destroyed. Strings cross as UTF-8 through Q().
 * Message texts have their line breaks normalised first, and an empty title falls back to the
 * trimmed version title. File dialogs translate a request's list of filters into Qt name filters
 * and report the chosen one back. Fonts map between FontSpec and QFont through ToQFont.
 */
#include "qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

#include "app/main_module.h"
#include "text/paths.h"
#include "text/text.h"
#include "welcome_dialog.h"

namespace orva::gui {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Message texts use CR, LF or CR LF between lines.
QString MessageText(const std::string& s) {
    QString t = Q(s);
    // CR LF pairs are replaced first; replacing lone CRs first would turn each pair into two line
    // breaks.
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}

QString TitleOrDefault(const std::string& title) {
    return title.empty() ? Q(Trim(MainModule::VersionTitle())) : Q(title);
}

// "*.frd;*.zip" with "ORVA Projects" -> "ORVA Projects (*.frd *.zip)"; a
// description that already lists its patterns in brackets is used as it is.
QString NameFilter(const std::string& filter, const std::string& description) {
    // An empty pattern matches everything, and an empty description reuses the patterns, so both
    // empty give "* (*)". "Projects (*.frd;*.zip)" already has brackets and becomes "Projects
    // (*.frd *.zip)".
    QString patterns = Q(filter).replace(';', ' ');
    if (patterns.isEmpty()) patterns = "*";
    QString desc = description.empty() ? patterns : Q(description);
    if (desc.contains('(') && desc.endsWith(')')) return desc.replace(';', ' ');
    return desc + " (" + patterns + ")";
}

// Returns false when the user cancels, leaving the request unchanged. On success it writes back
// the folder, the file name and, when a list of types was given, the 1-based position of the
// chosen type.
bool FileDialog(QWidget* parent, FileDialogRequest& r, bool save) {
    QString start = Q(r.folder + r.fileName);
    QString title =
        r.title.empty() ? (save ? QObject::tr("Save") : QObject::tr("Open")) : Q(r.title);
    // A list of types: the chosen one is told back by its position.
    QStringList types;
    for (const auto& f : r.filters) types << NameFilter(f.pattern, f.description);
    QString selected;
    if (!types.isEmpty())
        selected = types.value(std::clamp(r.filterIndex, 1, static_cast<int>(types.size())) - 1);
    // With no list, the single filter and description form the only choice, and filterIndex is
    // left alone.
    QString filter = types.isEmpty() ? NameFilter(r.filter, r.description) : types.join(";;");
    QString chosen = save ? QFileDialog::getSaveFileName(parent, title, start, filter, &selected)
                          : QFileDialog::getOpenFileName(parent, title, start, filter, &selected);
    if (chosen.isEmpty()) return false;
    // Only a selection found in the list updates the index; otherwise the old one stays.
    if (!types.isEmpty() && types.contains(selected)) r.filterIndex = types.indexOf(selected) + 1;
    SplitPath(chosen.toStdString(), r.folder, r.fileName);
    return true;
}

// The window manager draws the title in a bar as wide as the box, beside its
// icon and buttons: a box as narrow as a short text would cut the title.
void FitTitle(QMessageBox& box) {
    // Adds a spacer row across the whole grid, as wide as the bold title plus room for the bar's
    // own parts. If the box's layout is not a grid, nothing changes.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    constexpr int kTitleBarButtons = 160;  // icon, three buttons and margins
    QFont bold = box.font();
    bold.setBold(true);
    const int wide = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

// Name and size keep the application font's values when the spec's are empty or not positive; the
// four style flags always come from the spec.
QFont ToQFont(const FontSpec& spec) {
    // Without a stored font the desktop's font and size serve.
    QFont f = QApplication::font();
    if (!spec.name.empty()) f.setFamily(Q(spec.name));
    if (spec.size > 0) f.setPointSize(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikethrough);
    return f;
}

// Maps the portable icon and button sets onto QMessageBox and maps its result back; Exclamation
// becomes Qt's Warning icon.
MsgAnswer QtUi::messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                           const std::string& text) {
    QMessageBox box(parent_);
    box.setWindowTitle(TitleOrDefault(title));
    box.setText(MessageText(text));
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
    }
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    FitTitle(box);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            // Escape or the close button: the answer that changes nothing.
            return buttons == MsgButtons::YesNo ? MsgAnswer::No
                   : buttons == MsgButtons::Ok  ? MsgAnswer::Ok
                                                : MsgAnswer::Cancel;
    }
}

std::optional<std::string> QtUi::inputBox(const std::string& title, const std::string& prompt,
                                          const std::string& defaultAnswer) {
    // ok stays false when the user cancels, which gives nullopt rather than an empty string, so an
    // empty answer and a cancel can be told apart.
    bool ok = false;
    QString answer = QInputDialog::getText(parent_, TitleOrDefault(title), MessageText(prompt),
                                           QLineEdit::Normal, Q(defaultAnswer), &ok);
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

bool QtUi::openFile(FileDialogRequest& request) {
    return FileDialog(parent_, request, false);
}
bool QtUi::saveFile(FileDialogRequest& request) {
    return FileDialog(parent_, request, true);
}

// On OK every field of font is overwritten from the chosen QFont except the size, which keeps its
// old value when pointSize() is not positive, as for pixel-sized fonts. weight is set to 700 or
// 400 from the bold flag alone.
bool QtUi::chooseFont(FontSpec& font) {
    QFont initial = ToQFont(font);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, parent_);
    if (!ok) return false;
    font.name = chosen.family().toStdString();
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : font.size;
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikethrough = chosen.strikeOut();
    font.weight = chosen.bold() ? 700 : 400;
    return true;
}

std::optional<std::string> QtUi::selectFolder(const std::string& title, const std::string& start) {
    QString chosen = QFileDialog::getExistingDirectory(parent_, Q(title), Q(start));
    // An empty result means the dialog was cancelled; a chosen folder is returned through
    // WithSlash.
    if (chosen.isEmpty()) return std::nullopt;
    return WithSlash(chosen.toStdString());
}

// Returns the 0-based position of the chosen line, and shows no dialog when there are no items.
// The position is found by text, so when two items share a text the first of them is reported.
std::optional<int> QtUi::chooseItem(const std::string& title,
                                    const std::vector<std::string>& items) {
    if (items.empty()) return std::nullopt;
    QInputDialog dialog(parent_);
    dialog.setObjectName("Choose_Dlg");
    dialog.setWindowTitle(Q(title));
    dialog.setLabelText(Q(title) + ":");
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    QStringList lines;
    for (const auto& item : items) lines << Q(item);
    dialog.setComboBoxItems(lines);
    // The first line starts selected, so OK without a click picks item 0.
    dialog.setTextValue(lines.front());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const auto index = lines.indexOf(dialog.textValue());
    return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
}

// userName keeps its old value when the welcome dialog is not accepted.
void QtUi::welcome(std::string& userName) {
    WelcomeDialog dialog(parent_);
    dialog.setUserName(userName);
    if (dialog.exec() == QDialog::Accepted) userName = dialog.userName();
}

}  // namespace orva::gui
