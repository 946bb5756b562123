#pragma once
// The about box (InfoBox) and the window of the system and graphics report,
// with the menu commands that show them.
#include <QDialog>
#include <QLabel>
#include <functional>
#include <optional>
#include <string>

#include "app/main_module.h"
#include "modules/memory_check.h"

namespace orva::gui {

// A label that reports a click.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// "About ORVA " + version, the product lines, and the memory figures on a
// click on the product box (BoxAbout) or the Memory button.
class InfoBox : public QDialog {
    Q_OBJECT
  public:
    using MemoryFigures = std::function<std::optional<FreeResources>()>;
    // `figures` answers the memory status (the running system's by default).
    explicit InfoBox(QWidget* parent = nullptr, MemoryFigures figures = {});
    void BoxAbout_Click();

  private:
    MemoryFigures figures_;
    QLabel* memory_;
};

// The report text in a read-only box.
class SystemReportForm : public QDialog {
    Q_OBJECT
  public:
    explicit SystemReportForm(const std::string& report, QWidget* parent = nullptr);
};

// A report text as a widget shows it: CR LF and lone CR become line breaks.
QString ReportForDisplay(const std::string& text);

// Fills the program's system report (through the graphics system) and adds
// the commands Help_Info (the about box) and Help_SystemInfo (the report's
// window); `parent` gives the window the dialogs belong to.
void AddSystemInfoCommands(MainModule& core, std::function<QWidget*()> parent);

}  // namespace orva::gui
