/*
 * Sends file-procedure reports onward: StepInFile adds the file in parentheses only when one is
 * given, and AppDataReport shows messages as user errors and appends trapped errors to the logs.
 */
#include "data/data_report.h"

#include "report/logs.h"
#include "report/messages.h"

namespace orva {

std::string StepInFile(const std::string& step, const std::string& file) {
    return file.empty() ? step : step + " (" + file + ")";
}

void AppDataReport::Show(const std::string& procedure, const std::string& text) {
    UserErrorShow(ui_, procedure, text);
}

void AppDataReport::Trapped(const std::string& procedure, const std::string& step) {
    logs_.AddErrorText("Error during execution of " + procedure + ": " + step);
}

}  // namespace orva
