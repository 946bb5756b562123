#pragma once
// The toolbar's layout: which buttons it shows, in which order, and where a
// separator stands between them. Kept in OrvaMain.tlb in the data folder, as
// text, one entry a line:
//
//   ORVA toolbar 1
//   ID_OpenProject
//   ID_Save
//   -
//   ID_UpperLeft
//
// The first line names the format; every other line is a button key or "-"
// for a separator. A button not listed is not shown.
#include <optional>
#include <string>
#include <vector>

namespace orva {

inline constexpr const char* kToolbarLayoutFile = "OrvaMain.tlb";
inline constexpr const char* kToolbarSeparator = "-";

// Button keys and separators in order.
using ToolbarLayout = std::vector<std::string>;

// Every button in the order of the button table, the window arrangement
// buttons set apart by a separator.
ToolbarLayout DefaultToolbarLayout();

std::string EncodeToolbarLayout(const ToolbarLayout& layout);
// The layout the bytes hold: unknown keys, repeated keys, separators that
// stand first, last or twice in a row are left out. nullopt when the bytes
// are no layout (no format line, or no known button at all).
std::optional<ToolbarLayout> DecodeToolbarLayout(const std::string& bytes);

// The layout of `file`, nullopt when it is missing, larger than any layout
// (64 KiB) or damaged.
std::optional<ToolbarLayout> ReadToolbarLayout(const std::string& file);
// Writes the layout under a temporary name beside `file`, then renames it.
bool WriteToolbarLayout(const std::string& file, const ToolbarLayout& layout);

}  // namespace orva
