// Readers against damaged bytes: truncation, counts and lengths past the
// end, positions outside the file. Each gives a code or the error marker.
#include <gtest/gtest.h>

#include <random>

#include "data/kind_read.h"
#include "data/kind_write.h"
#include "data_fixture.h"
#include "report/logs.h"

namespace orva {
namespace {

using testing::DataFixture;
using testing::HeaderBytes;

// A reader may return a code from 0 to 5 or the error marker; anything else fails these tests.
bool IsReaderResult(std::int32_t code) {
    return (code >= 0 && code <= 5) || code == kErrorMarker;
}

// A count of 0x7FFFFFFF in the header must stop the read with the marker and a logged ReDim error
// before any array is sized, whatever the version, record length or kind.
TEST(DamagedFiles, HugeCountsAreRefusedBeforeAnythingIsSized) {
    struct Case {
        const char* what;
        int kind;
        std::string bytes;
    };
    // Ten zero bytes follow the header, so the file is not merely cut short.
    const std::string tail(10, '\0');
    // HeaderBytes takes the code, version, count and record length; the book case also gives
    // header type 2 and DataStart 47.
    const Case cases[] = {
        {"current version", kKindVertex, HeaderBytes("vt", 1, 0x7FFFFFFF, 48) + tail},
        {"older version", kKindFace, HeaderBytes("fc", 0, 0x7FFFFFFF, 238) + tail},
        {"unknown version", kKindFace, HeaderBytes("fc", 9, 0x7FFFFFFF, 220) + tail},
        {"wrong length", kKindRoom, HeaderBytes("rd", 1, 0x7FFFFFFF, 1) + tail},
        {"book", kKindTapeBook,
         HeaderBytes("tp", 1, 0x7FFFFFFF, 154, 2, 47) + testing::PathListBytes({""})},
    };
    for (const auto& c : cases) {
        DataFixture f;
        ItemSet set;
        std::int32_t flags = 0;
        EXPECT_EQ(ReadKindBytes(f.report, c.bytes, c.kind, set, flags), kErrorMarker) << c.what;
        // The log must name the reader through ReaderName and the ReDim step.
        EXPECT_NE(f.logs.ErrorTextBuffer.find("Error during execution of " + ReaderName(c.kind) +
                                              ": ReDim"),
                  std::string::npos)
            << c.what;
    }
}

// Each case puts a length or a position outside the bytes, and the read must end with the marker
// and a log that names the failing step.
TEST(DamagedFiles, LengthsAndPositionsOutsideTheFileAreTrapped) {
    struct Case {
        const char* what;
        int kind;
        std::string bytes;
        std::string step;
    };
    ByteWriter list;  // an object whose list claims a million elements
    list.text16("");
    list.text16("");
    list.i32(0);
    // One dimension of a million elements from index 0, followed by only 300 zero bytes.
    list.i16(1);
    list.i32(1000000);
    list.i32(0);
    list.raw(std::string(300, '\0'));
    const Case cases[] = {
        {"header cut short", kKindVertex, HeaderBytes("vt", 1, 0, 48).substr(0, 20),
         "i_GetFileHeader: Get Header"},
        {"DataStart 0", kKindVertex, HeaderBytes("vt", 1, 0, 48, 1, 0) + std::string(60, '\0'),
         "i_GetFileVrtx: Seek"},
        {"DataStart past the end", kKindVertex,
         HeaderBytes("vt", 1, 0, 48, 1, 5000) + std::string(60, '\0'), "i_GetFileVrtx: Seek"},
        {"list past the end", kKindObject, HeaderBytes("by", 1, 0, 232) + list.bytes(),
         "i_GetFileBody: Get Records"},
        {"PathList past the end", kKindWallBook,
         HeaderBytes("wm", 2, 0, 154, 2) + testing::PathListBytes({""}).substr(0, 6) +
             std::string("\xFF\xFF\x00\x10\0\0\0\0", 8) + std::string(200, '\0'),
         "i_GetFileWallBook: Get PathList"},
    };
    // A fresh fixture per case keeps each log to that case's own error.
    for (const auto& c : cases) {
        DataFixture f;
        ItemSet set;
        std::int32_t flags = 0;
        EXPECT_EQ(ReadKindBytes(f.report, c.bytes, c.kind, set, flags), kErrorMarker) << c.what;
        EXPECT_NE(f.logs.ErrorTextBuffer.find("Error during execution of " + c.step),
                  std::string::npos)
            << c.what << ": " << f.logs.ErrorTextBuffer;
    }
}

// Each encoded file is cut at every length and also damaged at random, and no input may give
// anything but a code or the marker.
TEST(DamagedFiles, EveryTruncationAndRandomDamageGivesACodeOrTheMarker) {
    ItemSet full;
    testing::FillSet(full, 2, 3);
    // A fixed seed makes the damaged inputs the same on every run.
    std::mt19937 rng(99);
    DataFixture f;
    for (int kind = 1; kind <= 17; ++kind) {
        if (kind == kKindBond) continue;
        std::string bytes = EncodeKindFile(full, kind, 0, 2);
        for (size_t n = 0; n < bytes.size(); ++n) {
            ItemSet set;
            std::int32_t flags = 0;
            std::int32_t code = ReadKindBytes(f.report, bytes.substr(0, n), kind, set, flags);
            // An empty input gives code 2, and every other prefix shorter than the file gives the
            // marker.
            EXPECT_TRUE(n == 0 ? code == 2 : code == kErrorMarker) << "kind " << kind << " n " << n;
        }
        for (int round = 0; round < 200; ++round) {
            std::string damaged = bytes;
            // Each round overwrites four randomly chosen bytes, and the same byte can be hit
            // twice.
            for (int k = 0; k < 4; ++k) damaged[rng() % damaged.size()] = static_cast<char>(rng());
            ItemSet set;
            std::int32_t flags = 0;
            EXPECT_TRUE(IsReaderResult(ReadKindBytes(f.report, damaged, kind, set, flags)));
        }
    }
}

}  // namespace
}  // namespace orva
