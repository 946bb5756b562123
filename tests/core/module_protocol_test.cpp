// The module protocol's framing and decoding, and how a module class's
// registration is read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes.h"
#include "modules/module_protocol.h"
#include "modules/module_registration.h"

namespace orva {
namespace {

using Kind = ModuleMessage::Kind;

// Feeds `bytes` to the framer in slices of `piece` bytes and gathers every completed line. `whole`
// is set to false if any feed returned false.
std::vector<std::string> FeedInPieces(LineFramer& framer, std::string_view bytes, size_t piece,
                                      bool* whole = nullptr) {
    std::vector<std::string> lines;
    bool ok = true;
    for (size_t at = 0; at < bytes.size(); at += piece)
        ok = framer.feed(bytes.substr(at, piece), lines) && ok;
    if (whole) *whole = ok;
    return lines;
}

TEST(ModuleProtocol, LinesAreTheSameHoweverTheBytesArrive) {
    // The stream mixes CRLF and LF endings. The empty line is dropped, the blank-only line "  " is
    // kept, and "unfinished" has no line end, so it must stay buffered.
    const std::string stream = "first\r\n\n  \nsecond\nthird\r\nunfinished";
    const std::vector<std::string> expected = {"first", "  ", "second", "third"};
    // Piece 64 is longer than the 35-byte stream, so that case is a single feed. The smaller sizes
    // split "\r\n" and words across feeds.
    for (size_t piece : {1u, 2u, 5u, 64u}) {
        SCOPED_TRACE(piece);
        LineFramer framer;
        EXPECT_EQ(FeedInPieces(framer, stream, piece), expected);
        // The 10 bytes of "unfinished" wait in the framer and are not delivered as a line.
        EXPECT_EQ(framer.pending(), std::string("unfinished").size());
    }
}

TEST(ModuleProtocol, ALineLongerThanTheLimitBreaksTheStreamForGood) {
    // Allows lines of at most 8 bytes.
    LineFramer framer(8);
    bool whole = true;
    // "12345678" is exactly at the limit, so it is accepted.
    EXPECT_EQ(FeedInPieces(framer, "12345678\nshort\n", 3, &whole),
              (std::vector<std::string>{"12345678", "short"}));
    EXPECT_TRUE(whole);
    // Nine bytes without a line end: broken even before the "\n" arrives.
    EXPECT_EQ(FeedInPieces(framer, "123456789\nafter\n", 4, &whole), std::vector<std::string>{});
    EXPECT_FALSE(whole);
    EXPECT_TRUE(framer.broken());
    // Once broken, the framer keeps no buffered bytes. Later feeds fail and deliver nothing, even
    // well-formed ones such as "after" or "x".
    EXPECT_EQ(framer.pending(), 0u);
    std::vector<std::string> lines;
    EXPECT_FALSE(framer.feed("x\n", lines));
    EXPECT_TRUE(lines.empty());
}

// The zero and empty defaults let the ignored cases name only the line and the kind.
struct DecodeCase {
    const char* line;
    Kind kind;
    std::int64_t id = 0;
    std::int32_t number = 0;  // error number or lParam
    std::int32_t word = 0;    // wParam
    const char* text = "";    // error description or result dump
};

TEST(ModuleProtocol, DecodesAnswersErrorsAndPostsAndIgnoresTheRest) {
    // Result text is checked through dump(), which lists keys sorted, so "args" comes before
    // "value". Codes above 2^31 are read as their unsigned 32 bits: 2147549448 − 4294967296 =
    // −2147417848, and 4294967295 gives −1. A code of 4294967296 needs 33 bits and is ignored. A
    // non-text message gives an empty description. A post must carry no id and an integer lParam,
    // and its wParam must be an integer when present, defaulting to 0 when absent.
    const DecodeCase cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"result":"Room_Class"})", Kind::Result, 1, 0, 0,
         R"("Room_Class")"},
        {R"({"id":7,"result":{"value":4,"args":[3]}})", Kind::Result, 7, 0, 0,
         R"({"args":[3],"value":4})"},
        {R"({"id":2,"result":null})", Kind::Result, 2, 0, 0, "null"},
        {R"({"id":3,"error":{"code":1004,"message":"Cannot organise"}})", Kind::Error, 3, 1004, 0,
         "Cannot organise"},
        // Error numbers come signed or as their unsigned 32 bits.
        {R"({"id":4,"error":{"code":2147549448}})", Kind::Error, 4, -2147417848, 0, ""},
        {R"({"id":4,"error":{"code":-2147417848,"message":5}})", Kind::Error, 4, -2147417848, 0,
         ""},
        {R"({"jsonrpc":"2.0","method":"post","params":{"message":"Orva Command Ole","lParam":196610,"wParam":4}})",
         Kind::Post, 0, 196610, 4},
        {R"({"method":"post","params":{"message":"Orva Command Ole","lParam":4294967295}})",
         Kind::Post, 0, -1, 0},
        // Not ours, or broken.
        {"", Kind::Ignored},
        {"garbage", Kind::Ignored},
        {R"([1,2,3])", Kind::Ignored},
        {R"("text")", Kind::Ignored},
        {R"({"id":1,"result":)", Kind::Ignored},
        {R"({"result":"no id"})", Kind::Ignored},
        {R"({"id":"1","result":"id is text"})", Kind::Ignored},
        {R"({"id":1.5,"result":"id is fractional"})", Kind::Ignored},
        {R"({"id":1})", Kind::Ignored},
        {R"({"id":1,"error":"text"})", Kind::Ignored},
        {R"({"id":1,"error":{"message":"no code"}})", Kind::Ignored},
        {R"({"id":1,"error":{"code":4294967296}})", Kind::Ignored},
        {R"({"method":"post","params":{"message":"Other","lParam":1}})", Kind::Ignored},
        {R"({"method":"post","params":{"message":"Orva Command Ole"}})", Kind::Ignored},
        {R"({"method":"post","params":{"message":"Orva Command Ole","lParam":1.0}})",
         Kind::Ignored},
        {R"({"method":"post","params":{"message":"Orva Command Ole","lParam":1,"wParam":"2"}})",
         Kind::Ignored},
        {R"({"id":9,"method":"post","params":{"message":"Orva Command Ole","lParam":1}})",
         Kind::Ignored},
        {R"({"method":"get","params":{"name":"name"}})", Kind::Ignored},
        {"{\"id\":1,\"result\":\"\xff\xfe\"}", Kind::Ignored},  // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ModuleMessage m = DecodeModuleMessage(c.line);
        // ASSERT stops the case on a wrong kind, so fields of the wrong union part are never
        // compared. Ignored cases check nothing else.
        ASSERT_EQ(m.kind, c.kind);
        if (c.kind == Kind::Result) {
            EXPECT_EQ(m.id, c.id);
            EXPECT_EQ(m.result.dump(), c.text);
        } else if (c.kind == Kind::Error) {
            EXPECT_EQ(m.id, c.id);
            EXPECT_EQ(m.error.number, c.number);
            EXPECT_EQ(m.error.description, c.text);
        } else if (c.kind == Kind::Post) {
            EXPECT_EQ(m.post.lParam, c.number);
            EXPECT_EQ(m.post.wParam, c.word);
        }
    }
}

TEST(ModuleProtocol, DeepNestingIsRefusedBeforeParsing) {
    // Builds 100000 nested arrays, enough to exhaust a recursive parser's stack if they were
    // parsed.
    const std::string deep =
        R"({"id":1,"result":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(DecodeModuleMessage(deep).kind, Kind::Ignored);
    // Brackets inside texts do not count.
    const std::string inText = R"({"id":1,"result":")" + std::string(1000, '[') + "\"}";
    EXPECT_EQ(DecodeModuleMessage(inText).kind, Kind::Result);
}

TEST(ModuleProtocol, RequestsAreOneLineAndSurviveTextThatIsNotUtf8) {
    // The newline in the value is escaped as \n, so the request stays one line with its single
    // trailing "\n".
    EXPECT_EQ(
        EncodeModuleRequest(12, "set", {{"name", "CurrentPath"}, {"value", "/a\nb/"}}),
        R"({"jsonrpc":"2.0","id":12,"method":"set","params":{"name":"CurrentPath","value":"/a\nb/"}})"
        "\n");
    std::string line =
        EncodeModuleRequest(1, "set", {{"name", "CurrentFile"}, {"value", "H\xe4ll"}});
    // The lone byte 0xE4 is not valid UTF-8. Encoding still succeeds and puts the replacement
    // character's UTF-8 bytes in its place.
    EXPECT_NE(line.find("H\xef\xbf\xbdll"), std::string::npos) << line;
}

TEST(ModuleRegistration, CommandLinesSplitAtBlanksWithDoubleQuotesGrouping) {
    // Blanks and tabs separate words. Double quotes group text, are removed, and can join with
    // adjacent text ("a\"b c\"d" becomes "ab cd"). A quote pair "" yields an empty word, and an
    // unclosed quote runs to the end. Backslash, $ and single quotes stay literal, and a
    // blank-only line yields no words.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"/opt/orva/bin/orva-module --class Room_Class",
         {"/opt/orva/bin/orva-module", "--class", "Room_Class"}},
        {"  \"/opt/My Modules/room\"\t-x  ", {"/opt/My Modules/room", "-x"}},
        {"a\"b c\"d \"\" e", {"ab cd", "", "e"}},
        {"run \"open to the end", {"run", "open to the end"}},
        {"no\\escape $HOME 'single'", {"no\\escape", "$HOME", "'single'"}},
        {"   ", {}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(SplitCommandLine(line), expected);
    }
}

TEST(ModuleRegistration, ProgramsResolveFromTheInstallationFolderOrThePath) {
    testing::TempFolder tmp;
    const std::string folder = tmp.sub("install");
    tmp.sub("install/bin");
    const std::string program = tmp.write("install/bin/room", "#!/bin/sh\n");
    ::chmod(program.c_str(), 0755);
    const std::string plain = tmp.write("install/sh", "not executable");
    // An absolute executable path comes back unchanged when no installation folder is given.
    EXPECT_EQ(ResolveModuleProgram(program, ""), program);
    // A relative path is resolved against the installation folder.
    EXPECT_EQ(ResolveModuleProgram("bin/room", folder), program);
    EXPECT_EQ(ResolveModuleProgram("bin/missing", folder), "");
    // An existing folder is refused even though it is not a plain missing path.
    EXPECT_EQ(ResolveModuleProgram(folder + "bin", ""), "");  // a folder
    EXPECT_EQ(ResolveModuleProgram(plain, ""), "");           // not executable
    // A bare name: from the folder when executable there, else from the PATH.
    const std::string tool = tmp.write("install/tool", "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);
    EXPECT_EQ(ResolveModuleProgram("tool", folder), tool);
    // The "sh" written in the installation folder is not executable, so the lookup falls through
    // to the PATH. That is why both calls return the same shell.
    const std::string shell = ResolveModuleProgram("sh", "");
    ASSERT_NE(shell, "");
    EXPECT_EQ(ResolveModuleProgram("sh", folder), shell);
    EXPECT_EQ(ResolveModuleProgram("no-such-program-anywhere", folder), "");
}

TEST(ModuleRegistration, TimeoutComesFromTheInstallationWithinItsRange) {
    // Only whole numbers, with surrounding blanks trimmed and within range, are used. Here 300 and
    // 1200 pass, while 0, negatives, 600001, a unit suffix and empty text all fall back to 5000
    // ms.
    const std::pair<const char*, long> cases[] = {{"300", 300}, {" 1200 ", 1200}, {"0", 5000},
                                                  {"-5", 5000}, {"600001", 5000}, {"12s", 5000},
                                                  {"", 5000}};
    for (const auto& [text, ms] : cases) {
        SCOPED_TRACE(text);
        testing::MapRegistry registry;
        registry.put(kModuleProtocolSection, "Timeout", text);
        EXPECT_EQ(ModuleTimeout(registry).count(), ms);
    }
    // A registry without a Timeout entry yields the default constant.
    EXPECT_EQ(ModuleTimeout(testing::MapRegistry{}), kDefaultModuleTimeout);
}

}  // namespace
}  // namespace orva
