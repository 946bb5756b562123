// The system and graphics report, the operating system's description and
// the memory figures of the about box.
#include "app/system_report.h"

#include <gtest/gtest.h>

#include "app/library_check.h"

namespace orva {
namespace {

// The trailing space in "Linux " matches what DescribeOs produces for the platform.
const OsDescription kOs = {"Linux ", "6.1", "76", "#1 SMP PREEMPT_DYNAMIC",
                           "x86_64, AMD EPYC 7B13"};

// Builds a report with a context made and fixed figures, so that only the renderer changes between
// tests.
GraphicsReport Graphics(const std::string& renderer) {
    GraphicsReport g;
    g.contextMade = true;
    g.renderer = renderer;
    g.version = "4.5 (Compatibility Profile) Mesa 22.3.6";
    g.vendor = "Mesa";
    g.colourBits = 24;
    g.depthBits = 24;
    g.screenWidth = 1280;
    g.screenHeight = 800;
    return g;
}

// Each label is padded, followed by two tabs, and every line ends in CR LF. llvmpipe counts as a
// software renderer.
TEST(SystemReport, SoftwareRendererReport) {
    EXPECT_EQ(SystemReportText(kOs, Graphics("llvmpipe (LLVM 15.0.6, 256 bits)")),
              "OS:                \t\tLinux \r\n"
              "Version:           \t\t6.1\r\n"
              "Build:             \t\t76\r\n"
              "Service Pack:      \t\t#1 SMP PREEMPT_DYNAMIC\r\n"
              "Processor:         \t\tx86_64, AMD EPYC 7B13\r\n"
              "Screen Resolution: \t\t1280x800\r\n"
              "-----------------------\r\n"
              "Color Buffer:      \t\t24 Bits\r\n"
              "Depth Buffer:      \t\t24 Bits\r\n"
              "-----------------------\r\n"
              "OpenGL Implementation (H40/H1000): Software \r\n"
              "-----------------------\r\n"
              "\tRenderer:  \t\tllvmpipe (LLVM 15.0.6, 256 bits)\r\n"
              "\tVersion:   \t\t4.5 (Compatibility Profile) Mesa 22.3.6\r\n"
              "\tVendor:    \t\tMesa\r\n"
              "(This means use of OpenGL software)\r\n"
              "-----------------------\r\n");
}

TEST(SystemReport, ExtensionsFollowSortedOneToALine) {
    GraphicsReport g = Graphics("llvmpipe (LLVM 15.0.6, 256 bits)");
    // The extensions are given unsorted. The report prints their count and then "depth_texture"
    // ahead of "multitexture", each on its own tab-indented line.
    g.extensions = {"GL_ARB_multitexture", "GL_ARB_depth_texture"};
    const std::string text = SystemReportText(kOs, g);
    const std::string tail =
        "(This means use of OpenGL software)\r\n"
        "-----------------------\r\n"
        "Extensions:        \t\t2\r\n"
        "\tGL_ARB_depth_texture\r\n"
        "\tGL_ARB_multitexture\r\n"
        "-----------------------\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SystemReport, ImplementationFollowsTheRenderer) {
    struct Case {
        const char* renderer;
        const char* implementation;
        const char* meaning;
    } cases[] = {
        {"GDI Generic", " Software ", "(This means use of OpenGL software)"},
        {"softpipe", " Software ", "(This means use of OpenGL software)"},
        {"Mesa X11 swrast", " Software ", "(This means use of OpenGL software)"},
        {"Software Rasterizer", " Software ", "(This means use of OpenGL software)"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", " Hardware Acceleration",
         "(This means use of OpenGL drivers)"},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", " Hardware Acceleration",
         "(This means use of OpenGL drivers)"},
        {"", " No Information found!\n (Hardware Acceleration possible but not sure)",
         "(This means use of OpenGL drivers)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        std::string text = SystemReportText(kOs, Graphics(c.renderer));
        EXPECT_NE(text.find(std::string("OpenGL Implementation (H40/H1000):") + c.implementation +
                            "\r\n"),
                  std::string::npos);
        EXPECT_NE(text.find(std::string("\r\n") + c.meaning + "\r\n"), std::string::npos);
    }
    GraphicsReport blank = Graphics("");
    blank.version.clear();
    blank.vendor.clear();
    // When renderer, version and vendor are all empty, each line reads "No Info found".
    std::string text = SystemReportText(kOs, blank);
    for (const char* line :
         {"\tRenderer:  \t\tNo Info found\r\n", "\tVersion:   \t\tNo Info found\r\n",
          "\tVendor:    \t\tNo Info found\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SystemReport, MissingLibraryOrContext) {
    int asked = 0;
    auto make = [&] {
        ++asked;
        return Graphics("llvmpipe");
    };
    // With both flags set the report stops at "DLL missing", and the graphics maker is never
    // called.
    EXPECT_EQ(SystemReport(kMissingOpenGL | kMissingNumeric, kOs, make), "DLL missing");
    EXPECT_EQ(asked, 0);
    // kMissingNumeric alone still asks for graphics. A default GraphicsReport then yields "Cannot
    // Create Context".
    EXPECT_EQ(SystemReport(kMissingNumeric, kOs, [] { return GraphicsReport{}; }),
              "Cannot Create Context");
    // With no flags, the full report is made and the maker is called exactly once.
    EXPECT_EQ(SystemReport(0, kOs, make).rfind("OS:                \t\tLinux \r\n", 0), 0u);
    EXPECT_EQ(asked, 1);
}

TEST(SystemReport, OperatingSystemFromUname) {
    struct Case {
        const char *release, *machine, *model;
        // The first two numbers of the release give the version, and the third gives the build,
        // kept to its low 16 bits (70000-65536=4464). A release that cannot be read gives 0.0 and
        // 0. A major number too large comes out as 999999999. The model is added after the machine
        // when one is given.
        const char *version, *build, *processor;
    } cases[] = {
        {"6.1.0-18-amd64", "x86_64", "AMD EPYC 7B13", "6.1", "0", "x86_64, AMD EPYC 7B13"},
        {"6.18.44-fc-v1607", "aarch64", "", "6.18", "44", "aarch64"},
        {"2.4.37", "i486", "", "2.4", "37", "i486"},
        {"1.2.70000", "i586", "", "1.2", "4464", "i586"},  // low 16 bits of the build
        {"", "", "Some CPU", "0.0", "0", "Some CPU"},
        {"not a version", "i686", "", "0.0", "0", "i686"},
        {"99999999999999999999.3.4", "x86_64", "", "999999999.3", "4", "x86_64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        OsDescription os = DescribeOs("Linux", c.release, "#1 SMP", c.machine, c.model);
        EXPECT_EQ(os.platform, "Linux ");
        EXPECT_EQ(os.version, c.version);
        EXPECT_EQ(os.build, c.build);
        EXPECT_EQ(os.processor, c.processor);
    }
    // The service pack ends at an embedded NUL.
    EXPECT_EQ(DescribeOs("Linux", "6.1", std::string("#1 SMP\0junk", 11), "x").servicePack,
              "#1 SMP");
    // The service pack is cut to 128 characters.
    EXPECT_EQ(DescribeOs("Linux", "6.1", std::string(500, 'v'), "x").servicePack.size(), 128u);
    EXPECT_EQ(CurrentOs().platform, "Linux ");
}

TEST(SystemReport, ProcessorModelFromCpuinfo) {
    struct Case {
        const char* cpuinfo;
        const char* model;
    } cases[] = {
        {"processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel\t\t: 1\n"
         "model name\t: AMD EPYC 7B13\nmodel name\t: second\n",
         "AMD EPYC 7B13"},
        {"processor\t: 0\nBogoMIPS\t: 48.00\nHardware\t: BCM2835\n", "BCM2835"},
        {"system type\t\t: MT7621\ncpu model\t\t: MIPS 1004Kc V2.15\n", "MIPS 1004Kc V2.15"},
        {"model\t\t: 1\nno colon here\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CpuModelName(c.cpuinfo), c.model) << c.cpuinfo;
}

TEST(SystemReport, ValuesStartInOneColumn) {
    // With tab stops every 8 characters every value begins at column 32.
    const std::string text = SystemReportText(kOs, Graphics("llvmpipe"));
    // The text is cut at CR LF, and the column is counted up to the end of the last pair of tabs.
    std::size_t start = 0, lines = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t tabs = line.rfind("\t\t");
        // Divider and heading lines have no pair of tabs and are skipped.
        if (tabs == std::string::npos) continue;
        std::size_t column = 0;
        for (std::size_t i = 0; i < tabs + 2; ++i)
            column = line[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
        EXPECT_EQ(column, 32u) << line;
        ++lines;
    }
    // Eleven value lines: the six system lines, the two buffer lines and the three renderer lines.
    EXPECT_EQ(lines, 11u);
}

TEST(MemoryStatus, PercentagesFromMeminfo) {
    const std::string meminfo =
        "MemTotal:       24683568 kB\n"
        "MemFree:         1000000 kB\n"
        "MemAvailable:   23471716 kB\n"
        "SwapTotal:       2000000 kB\n"
        "SwapFree:         500000 kB\n"
        "CommitLimit:    12341784 kB\n"
        "Committed_AS:     803992 kB\n";
    auto r = MemoryStatusPercentages(meminfo);
    ASSERT_TRUE(r);
    // System is 23471716/24683568, about 95.1%, giving 95. Swap is 500000 of 2000000, giving 25.
    // Commit is (12341784-803992)/12341784, about 93.5%, giving 93.
    EXPECT_EQ(r->system, 95);
    EXPECT_EQ(r->gdi, 25);
    EXPECT_EQ(r->user, 93);
    // The figures are joined with single CRs after a leading pair of CRs.
    EXPECT_EQ(MemoryFreeText(r),
              "\r\rMemory Free:\rPhysical Memory: 95%\rSwap: 25%\rCommit Limit: 93%");
}

TEST(MemoryStatus, DamagedMeminfo) {
    struct Case {
        std::string text;
        std::optional<FreeResources> expected;
    } cases[] = {
        {"", std::nullopt},
        {"MemAvailable: 10 kB\n", std::nullopt},
        {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt},
        {"MemTotal: 100 kB\n", std::nullopt},
        // Older kernels: free memory stands in; no swap, no commit figures.
        {"MemTotal: 200 kB\nMemFree: 50 kB\n", FreeResources{25, 0, 0}},
        // CR LF lines, a repeated key (the first counts), overcommitted memory.
        {"MemTotal:\t400 kB\r\nMemTotal: 1 kB\r\nMemAvailable: 900 kB\r\n"
         "CommitLimit: 10 kB\r\nCommitted_AS: 20 kB\r\n",
         FreeResources{100, 0, 0}},
        // A figure too long to be one is no figure.
        {"MemTotal: 12345678901234567890 kB\nMemAvailable: 5 kB\n", std::nullopt},
        {"MemTotal: 999999999999999 kB\nMemAvailable: 999999999999998 kB\n",
         FreeResources{99, 0, 0}},
        {"MemTotal 100\nMemTotal: kB 100\n:100\nMemAvailable: 5", std::nullopt},
        {std::string("MemTotal: 100") + '\0' + "\xff\n\x01MemAvailable: 7 kB\nMemAvailable: 30",
         FreeResources{30, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = MemoryStatusPercentages(c.text);
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (!r) continue;
        EXPECT_EQ(r->system, c.expected->system);
        EXPECT_EQ(r->gdi, c.expected->gdi);
        EXPECT_EQ(r->user, c.expected->user);
    }
    EXPECT_EQ(MemoryFreeText(std::nullopt), "\r\rMemory Free:\rNo Information Available");
    // Bytes of every value, in any order, never crash.
    std::string noise;
    // The multiplier is odd, so every byte value from 0 to 255 appears.
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
    MemoryStatusPercentages(noise);
    // Called with no text, it still yields figures on the machine running the test.
    EXPECT_TRUE(MemoryStatusPercentages().has_value());
}

}  // namespace
}  // namespace orva
