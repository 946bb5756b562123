/*
 * Builds the system report from an OsDescription and a GraphicsReport, and the about box's memory
 * text. CurrentOs reads the start of /proc/cpuinfo and the uname fields, and DescribeOs cleans
 * them and takes the version numbers from the release text. SystemReport asks the graphics
 * callback only when the OpenGL bit is clear, then SystemReportText lays out labelled lines whose
 * values share one column through Line's padding.
 */
#include "app/system_report.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <fstream>

#include "app/library_check.h"
#include "text/text.h"

namespace orva {
namespace {

constexpr const char* kSeparator = "-----------------------";
constexpr const char* kLineEnd = "\r\n";
// The longest build text shown, as long as the older systems' service-pack text.
constexpr std::size_t kServicePackLength = 128;

// The width every label is padded to, counted with tab stops every 8
// characters: that of the longest label, "Screen Resolution: ".
constexpr std::size_t kLabelWidth = 19;

// Measures the label's display width, a tab jumping to the next multiple of 8, and pads to
// kLabelWidth. For "\tRenderer: " the tab reaches 8 and the ten characters reach 18, so one blank
// is added; labels already 19 or wider get none.
std::string Line(const std::string& label, const std::string& value) {
    std::size_t width = 0;
    for (char ch : label) width = ch == '\t' ? (width / 8 + 1) * 8 : width + 1;
    std::string padded = label;
    if (width < kLabelWidth) padded.append(kLabelWidth - width, ' ');
    return padded + "\t\t" + value + kLineEnd;
}

// The leading numbers of a release text separated by '.', up to three; a
// number stops at the first character that is no digit, a missing one is 0.
std::array<unsigned long, 3> ReleaseNumbers(const std::string& release) {
    // For "6.1.0-18-amd64" this reads 6, 1 and 0 and stops at '-', giving {6, 1, 0}; an empty text
    // gives {0, 0, 0}.
    std::array<unsigned long, 3> numbers{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::size_t digits = 0;
        while (pos < release.size() && std::isdigit(static_cast<unsigned char>(release[pos]))) {
            // More than nine digits are no version number; the rest is read past.
            if (digits++ < 9) numbers[i] = numbers[i] * 10 + (release[pos] - '0');
            ++pos;
        }
        // A part without digits, the text's end or any character but '.' ends the reading and
        // leaves the remaining numbers 0, so "5.x" gives {5, 0, 0}.
        if (digits == 0 || pos >= release.size() || release[pos] != '.') break;
        ++pos;
    }
    return numbers;
}

std::string OrNoInfo(const std::string& s) {
    return s.empty() ? "No Info found" : s;
}

}  // namespace

OsDescription DescribeOs(const std::string& sysname, const std::string& release,
                         const std::string& version, const std::string& machine,
                         const std::string& cpuModel) {
    OsDescription os;
    os.platform = CleanText(sysname) + " ";
    auto n = ReleaseNumbers(CleanText(release));
    os.version = std::to_string(n[0]) + "." + std::to_string(n[1]);
    // Only the low 16 bits are kept: a patch level of 70000 shows as 4464.
    os.build = std::to_string(n[2] & 0xFFFF);
    // substr is bounded by the text's length, so shorter texts pass whole.
    os.servicePack = CleanText(version).substr(0, kServicePackLength);
    os.processor = CleanText(machine);
    const std::string model = CleanText(cpuModel);
    // The ", " joins only two non-empty parts: "x86_64" and a model give "x86_64, " + model, and
    // an empty machine leaves the model alone.
    if (!model.empty()) os.processor += (os.processor.empty() ? "" : ", ") + model;
    return os;
}

std::string CpuModelName(std::string_view cpuinfo) {
    // Each key is searched through the whole text before the next is tried, so a "model name" line
    // anywhere wins over an earlier "Hardware" line.
    for (const char* key : {"model name", "Hardware", "cpu model"}) {
        std::size_t start = 0;
        while (start < cpuinfo.size()) {
            std::size_t end = cpuinfo.find('\n', start);
            if (end == std::string_view::npos) end = cpuinfo.size();
            std::string_view line = cpuinfo.substr(start, end - start);
            // Past the newline; for a last line without one, start becomes size + 1 and the loop
            // ends.
            start = end + 1;
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            // Both sides of the colon are trimmed, so "model name\t: X" matches and yields "X".
            if (Trim(std::string(line.substr(0, colon))) == key)
                return Trim(std::string(line.substr(colon + 1)));
        }
    }
    return "";
}

OsDescription CurrentOs() {
    // Its size reads as 0; the model is named in the first processor's
    // lines, so the beginning is enough.
    std::string text(64 * 1024, '\0');
    std::ifstream in("/proc/cpuinfo", std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Shrinks the buffer to the bytes actually read, so no zero bytes from the initial fill reach
    // the search.
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::string model = CpuModelName(text);
    struct utsname u {};
    // The processor model is still reported when uname fails; the empty fields then read as
    // version "0.0" and build "0".
    if (::uname(&u) != 0) return DescribeOs("", "", "", "", model);
    return DescribeOs(u.sysname, u.release, u.version, u.machine, model);
}

bool IsSoftwareRenderer(const std::string& renderer) {
    // Lower-casing first lets "Software Rasterizer" and "GDI Generic" match; a substring match
    // also covers texts like "llvmpipe (LLVM ...)".
    const std::string r = LowerCase(renderer);
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

std::string SystemReportText(const OsDescription& os, const GraphicsReport& g) {
    // The library is checked before the context, so a missing library always gives "DLL missing"
    // whatever contextMade holds.
    if (!g.libraryLoaded) return "DLL missing";
    if (!g.contextMade) return "Cannot Create Context";
    const std::string separator = std::string(kSeparator) + kLineEnd;
    std::string text;
    text += Line("OS: ", os.platform);
    text += Line("Version: ", os.version);
    text += Line("Build: ", os.build);
    text += Line("Service Pack: ", os.servicePack);
    text += Line("Processor: ", os.processor);
    text += Line("Screen Resolution: ",
                 std::to_string(g.screenWidth) + "x" + std::to_string(g.screenHeight));
    text += separator;
    text += Line("Color Buffer: ", std::to_string(g.colourBits) + " Bits");
    text += Line("Depth Buffer: ", std::to_string(g.depthBits) + " Bits");
    text += separator;
    const bool software = IsSoftwareRenderer(g.renderer);
    // This line is built without Line; an empty renderer gets a two-line note joined by a bare
    // "\n".
    text += "OpenGL Implementation (H40/H1000):";
    if (g.renderer.empty())
        text += " No Information found!\n (Hardware Acceleration possible but not sure)";
    else
        text += software ? " Software " : " Hardware Acceleration";
    text += kLineEnd;
    text += separator;
    text += Line("\tRenderer: ", OrNoInfo(g.renderer));
    text += Line("\tVersion: ", OrNoInfo(g.version));
    text += Line("\tVendor: ", OrNoInfo(g.vendor));
    // An empty renderer does not count as software, so it gets the drivers note.
    text += software ? "(This means use of OpenGL software)" : "(This means use of OpenGL drivers)";
    text += kLineEnd;
    text += separator;
    // Then the extensions, sorted, one to a line.
    if (!g.extensions.empty()) {
        // The report is const, so the names are copied before sorting.
        std::vector<std::string> names = g.extensions;
        std::sort(names.begin(), names.end());
        text += Line("Extensions: ", std::to_string(names.size()));
        for (const std::string& name : names) text += "\t" + name + kLineEnd;
        text += separator;
    }
    return text;
}

std::string SystemReport(std::int32_t libraryMissing, const OsDescription& os,
                         const std::function<GraphicsReport()>& makeGraphics) {
    GraphicsReport graphics;
    // When the bit is set, makeGraphics is never called; an empty callback leaves the defaults,
    // contextMade false, which gives "Cannot Create Context".
    if (libraryMissing & kMissingOpenGL)
        graphics.libraryLoaded = false;
    else if (makeGraphics)
        graphics = makeGraphics();
    return SystemReportText(os, graphics);
}

std::string MemoryFreeText(const std::optional<FreeResources>& figures) {
    // These lines end with bare CR, unlike the report's CR LF; the three figures are system, gdi
    // and user in that order.
    std::string text = "\r\rMemory Free:";
    if (!figures) return text + "\rNo Information Available";
    return text + "\rPhysical Memory: " + std::to_string(figures->system) + "%" +
           "\rSwap: " + std::to_string(figures->gdi) + "%" +
           "\rCommit Limit: " + std::to_string(figures->user) + "%";
}

}  // namespace orva
