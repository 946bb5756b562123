#pragma once
// Runs a program of this build as a child process, started with an argument
// vector, and collects its exit status and output.
#include <string>
#include <vector>

#include "fakes.h"

namespace orva::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out, err;
};

// Runs `program` with `args`, stdout and stderr going to files in `tmp`.
// `environment` (NAME=value entries), when given, replaces the test's own.
// A program still running after 30 seconds is killed and fails the test.
// `stdoutFile`, when given, takes stdout instead (/dev/full, say).
ProgramRun RunProgram(const TempFolder& tmp, const std::string& program,
                      std::vector<std::string> args,
                      const std::vector<std::string>* environment = nullptr,
                      const std::string& stdoutFile = "");

}  // namespace orva::testing
