#pragma once
// The system and graphics report of the Options dialog's check and of the
// system information command, and the memory lines of the about box. The
// texts are made here; the window system fills in what it alone can tell
// (the graphics implementation, the screen) through GraphicsReport.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/memory_check.h"

namespace orva {

// The operating system as the report names it.
struct OsDescription {
    std::string platform;     // "Linux " (with the trailing blank)
    std::string version;      // kernel major + "." + minor
    std::string build;        // the kernel's patch level, low 16 bits
    std::string servicePack;  // the kernel's build text
    std::string processor;    // the machine as the kernel names it, and the model
};

// The processor's model from the text of /proc/cpuinfo: the first "model
// name" (or, on machines that have none, "Hardware" or "cpu model") line's
// value; "" when there is none.
std::string CpuModelName(std::string_view cpuinfo);

// From the fields uname gives: system name, release ("6.1.0-18-amd64"),
// version ("#1 SMP PREEMPT_DYNAMIC Debian ...") and machine ("x86_64").
// Any text is accepted; numbers that are missing read as 0. The processor
// is the machine followed by ", " and `cpuModel` when that is known.
OsDescription DescribeOs(const std::string& sysname, const std::string& release,
                         const std::string& version, const std::string& machine,
                         const std::string& cpuModel = "");
// The running system, from uname.
OsDescription CurrentOs();

// What the graphics side found out, filled by the window system.
struct GraphicsReport {
    bool libraryLoaded = true;  // false: the OpenGL library cannot be loaded
    bool contextMade = false;   // a rendering context could be made
    std::string renderer, version, vendor;
    // The extension names the implementation offers, in any order.
    std::vector<std::string> extensions;
    int colourBits = 0, depthBits = 0;
    int screenWidth = 0, screenHeight = 0;  // pixels
};

// True for the renderers that draw in software (Mesa's llvmpipe, softpipe
// and swrast, "Software Rasterizer", "GDI Generic").
bool IsSoftwareRenderer(const std::string& renderer);

// The report text: "DLL missing" without the library, "Cannot Create
// Context" without a context, else the lines label + TAB + TAB + value + CR LF,
// each label padded with blanks so that the values line up in one column
// (tab stops every 8 characters).
std::string SystemReportText(const OsDescription& os, const GraphicsReport& graphics);

// The report: "DLL missing" when bit 0x1 of `libraryMissing` is set (the
// graphics are then not asked), else the text for what `makeGraphics` finds.
std::string SystemReport(std::int32_t libraryMissing, const OsDescription& os,
                         const std::function<GraphicsReport()>& makeGraphics);

// The about box's memory text: CR CR "Memory Free:" and the three figures
// as percentages of what is free (memory, swap, commit limit), or "No
// Information Available" without them.
std::string MemoryFreeText(const std::optional<FreeResources>& figures);

}  // namespace orva
