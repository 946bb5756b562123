/*
 * Converts toolbar layouts to and from text, a format line followed by one entry per line.
 * Decoding keeps only keys from the button table and repairs separators; files are read through a
 * size limit and written by rename.
 */
#include "app/toolbar_layout.h"

#include <algorithm>
#include <sstream>

#include "app/main_menu.h"
#include "platform/files.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kFormatLine = "ORVA toolbar 1";
constexpr size_t kMaxFileSize = 64 * 1024;
// The first of the window arrangement buttons.
constexpr const char* kFirstWindowButton = "ID_UpperLeft";

bool IsButton(const std::string& key) {
    const auto buttons = ToolbarButtons();
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](const ToolbarButtonDef& b) { return key == b.key; });
}

}  // namespace

ToolbarLayout DefaultToolbarLayout() {
    ToolbarLayout layout;
    for (const auto& b : ToolbarButtons()) {
        // The separator goes before the first window-arrangement button; without that key in the
        // table, the default has no separator.
        if (std::string(b.key) == kFirstWindowButton) layout.push_back(kToolbarSeparator);
        layout.push_back(b.key);
    }
    return layout;
}

std::string EncodeToolbarLayout(const ToolbarLayout& layout) {
    std::string text = std::string(kFormatLine) + "\n";
    for (const auto& entry : layout) text += entry + "\n";
    return text;
}

std::optional<ToolbarLayout> DecodeToolbarLayout(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || CleanText(line) != kFormatLine) return std::nullopt;
    ToolbarLayout layout;
    bool anyButton = false;
    while (std::getline(in, line)) {
        std::string entry = CleanText(line);
        if (entry == kToolbarSeparator) {
            // A separator is kept only directly after a button, which drops leading and doubled
            // ones; a trailing one is removed after the loop.
            if (!layout.empty() && layout.back() != kToolbarSeparator) layout.push_back(entry);
        } else if (IsButton(entry) &&
                   std::find(layout.begin(), layout.end(), entry) == layout.end()) {
            layout.push_back(entry);
            anyButton = true;
        }
    }
    // Having a button also makes the layout non-empty, which layout.back() below needs.
    if (!anyButton) return std::nullopt;
    if (layout.back() == kToolbarSeparator) layout.pop_back();
    return layout;
}

std::optional<ToolbarLayout> ReadToolbarLayout(const std::string& file) {
    auto bytes = ReadWholeFile(file, kMaxFileSize);
    if (!bytes) return std::nullopt;
    return DecodeToolbarLayout(*bytes);
}

bool WriteToolbarLayout(const std::string& file, const ToolbarLayout& layout) {
    return WriteFileAtomic(file, EncodeToolbarLayout(layout));
}

}  // namespace orva
