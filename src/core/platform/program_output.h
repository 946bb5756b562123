#pragma once
// What every program of the suite does with its standard streams: errors as
// "program: message" on stderr, and output that could not be written (a full
// disk, a closed pipe) turned into an exit status instead of being lost
// without a word.
#include <string>
#include <vector>

namespace orva {

// The arguments for getopt_long, which permutes the vector it is given: a
// copy of argv (ending in a null pointer) whose first entry is `program`, so
// that getopt's messages name the program as it is known. getopt's state is
// reset and its messages are on.
std::vector<char*> GetoptArguments(const char* program, int argc, char** argv);

// A write to a closed pipe fails with EPIPE instead of ending the program,
// so that it is reported like any other write error.
void IgnoreBrokenPipe();

// Prints "program: message" and a line end on stderr.
void PrintError(const char* program, const std::string& message);

// A message made for a dialog as one line for a terminal: its line ends
// (CR LF or LF, blank lines too) become single blanks.
std::string OneLine(const std::string& text);

// Closes stdout, flushing what is left. When anything written to it was lost
// it prints "program: write error: reason" and returns 1, else `status`.
int FinishOutput(const char* program, int status);

}  // namespace orva
