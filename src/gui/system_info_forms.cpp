/*
 * Builds the about box and the read-only report window, and registers the two help commands that
 * show them. AddSystemInfoCommands stores lambdas in core.systemReport and core.commands; each
 * command builds a fresh dialog on the stack and blocks in exec, asking the `parent` callback for
 * the owner only when the command runs. InfoBox keeps a figures callback and turns its answer into
 * text only when the product box or the Memory button is clicked. Both dialogs pass their text
 * through ReportForDisplay before showing it.
 */
#include "system_info_forms.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/system_report.h"
#include "graphics_report.h"
#include "text/text.h"

namespace orva::gui {

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the label keeps its normal press handling before clicked is
    // emitted.
    QLabel::mousePressEvent(event);
    emit clicked();
}

QString ReportForDisplay(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // CR LF must be replaced before lone CR: "a\r\nb" becomes "a\nb", whereas replacing lone CR
    // first would turn it into "a\n\nb" and double every line break.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

InfoBox::InfoBox(QWidget* parent, MemoryFigures figures)
    : QDialog(parent), figures_(std::move(figures)) {
    // An empty callback falls back to the running system's figures, so BoxAbout_Click can always
    // call figures_.
    if (!figures_) figures_ = [] { return MemoryStatusPercentages(); };
    const std::string title = Trim(MainModule::VersionTitle());
    setObjectName("InfoBox");
    setWindowTitle(QString::fromStdString("About " + title));
    auto* layout = new QVBoxLayout(this);
    auto* box = new ClickLabel(this);
    box->setObjectName("BoxAbout");
    box->setFrameShape(QFrame::StyledPanel);
    box->setMargin(12);
    box->setText(QString::fromStdString("<b>" + title +
                                        "</b><br>Main Module<br><br>"
                                        "Acoustic simulation of rooms and sound systems"));
    box->setToolTip(tr("Click to show the free memory"));
    memory_ = new QLabel(this);
    memory_->setObjectName("Memory_Lbl");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* memory = buttons->addButton(tr("&Memory"), QDialogButtonBox::ActionRole);
    memory->setObjectName("Memory_Cbt");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Ok_Cbt");
    layout->addWidget(box);
    layout->addWidget(memory_);
    layout->addWidget(buttons);
    connect(box, &ClickLabel::clicked, this, &InfoBox::BoxAbout_Click);
    // The Memory button and a click on the product box both run the same slot.
    connect(memory, &QPushButton::clicked, this, &InfoBox::BoxAbout_Click);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void InfoBox::BoxAbout_Click() {
    // Fresh figures are read on each click, so a repeated click refreshes the label rather than
    // keeping the first reading.
    memory_->setText(ReportForDisplay(MemoryFreeText(figures_())));
}

SystemReportForm::SystemReportForm(const std::string& report, QWidget* parent) : QDialog(parent) {
    setObjectName("SystemReport");
    setWindowTitle(tr("System Information"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName("Check_Tbx");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops are eight spaces of the fixed-width font, so tab-separated report columns line up.
    text->setTabStopDistance(8 * text->fontMetrics().horizontalAdvance(' '));
    text->setPlainText(ReportForDisplay(report));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(640, 440);
}

void AddSystemInfoCommands(MainModule& core, std::function<QWidget*()> parent) {
    // Captures core by reference, so core must outlive the stored function; the report is rebuilt
    // on every call, not cached.
    core.systemReport = [&core] {
        return SystemReport(core.libraryCheck.LibraryMissing, CurrentOs(), MakeGraphicsReport);
    };
    core.commands["Help_Info"] = [parent] {
        // An empty parent callback gives the dialog no owner; otherwise the owner is whatever
        // window the callback returns at the moment of the command.
        InfoBox box(parent ? parent() : nullptr);
        box.exec();
    };
    core.commands["Help_SystemInfo"] = [&core, parent] {
        // The report is built anew each time the command runs, so it reflects the current state of
        // the library check.
        SystemReportForm form(core.systemReport(), parent ? parent() : nullptr);
        form.exec();
    };
}

}  // namespace orva::gui
