#pragma once
// The command line of orva-module: which class it stands in for and how a
// test scripts it.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "orva/module.h"

namespace orva::refmodule {

struct PostAfter {
    std::string member;
    std::int32_t code = 0;
    std::int32_t wParam = 0;
};

struct Failure {
    std::int32_t number = orva::sdk::kInvalidCall;
    std::string description;
};

struct ArgOut {
    std::string method;
    std::size_t index = 0;  // 0 for the first argument
    orva::sdk::Value value;
};

struct Options {
    std::string className;
    std::string journal;
    std::vector<std::pair<std::string, orva::sdk::Value>> initial;  // --set
    std::map<std::string, orva::sdk::Value> results;                // --result, by lower-case name
    std::vector<ArgOut> argsOut;                                    // --arg
    std::vector<PostAfter> posts;                                   // --post-after
    std::map<std::string, Failure> failures;                        // --fail, by lower-case name
    std::vector<std::string> hangs, exits;                          // lower-case names
    std::vector<std::string> closeWindowAfter;                      // lower-case names
    std::int32_t slowMs = 0;                                        // --slow
    bool ignoreClose = false;
    bool ignoreTerm = false;
    bool noWindow = false;
    // The import/export jobs' answers without a window: the package to write
    // or projects folder to install into, the package to install, and
    // whether an existing project may be replaced.
    std::string target;
    std::string package;
    bool overwrite = false;
};

// What the command line asks: run with the options, show the help or the
// version, or stop with a message (status 2). getopt has printed its own
// message already for an option it does not know or that lacks its value.
enum class Parsed { Run, Help, Version, Wrong };
Parsed ParseOptions(int argc, char** argv, Options& options, std::string& message);

void PrintUsage(std::FILE* out);

// A value as given on the command line: JSON when it reads as JSON, else the
// text itself ("3" is a number, "true" a boolean, "/x/" a text).
orva::sdk::Value ValueFromText(const std::string& text);

// ASCII lower case, as members are compared.
std::string Lower(std::string s);

}  // namespace orva::refmodule
