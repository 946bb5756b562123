#pragma once
// Where the file procedures send what they have to tell: a message shown
// under a procedure's name, or a trapped run-time error collected in the
// error text that the project reader flushes at the end of a read.
#include <string>

namespace orva {

class Logs;

// A step of a file procedure with the file it concerns, for the report of a
// trapped run-time error: "Get Records (/projects/hall.fvt)".
std::string StepInFile(const std::string& step, const std::string& file);
class Ui;

class DataReport {
  public:
    virtual ~DataReport() = default;
    // A message shown with the procedure's name as its title.
    virtual void Show(const std::string& procedure, const std::string& text) = 0;
    // "Error during execution of " + procedure + ": " + step.
    virtual void Trapped(const std::string& procedure, const std::string& step) = 0;
};

// A report that drops everything, for reads that only look.
class QuietReport : public DataReport {
  public:
    void Show(const std::string&, const std::string&) override {}
    void Trapped(const std::string&, const std::string&) override {}
};

// The program's report: messages through the message family, trapped errors
// into the collected error text of the logs.
class AppDataReport : public DataReport {
  public:
    AppDataReport(Ui& ui, Logs& logs) : ui_(ui), logs_(logs) {}
    void Show(const std::string& procedure, const std::string& text) override;
    void Trapped(const std::string& procedure, const std::string& step) override;

  private:
    Ui& ui_;
    Logs& logs_;
};

}  // namespace orva
