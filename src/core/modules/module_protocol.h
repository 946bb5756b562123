#pragma once
// The wire format between the main module and a module process: one JSON-RPC
// 2.0 text per line on the module's stdin (requests) and stdout (answers and
// posted commands). This part only frames and decodes; it owns no process,
// so that every byte sequence a module may write can be fed to it in a test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/module_object.h"

namespace orva {

// The longest line a module may write (a "\r" before the "\n" counts). A
// longer one breaks the stream: the module is taken for not alive rather than
// buffered without bound.
inline constexpr std::size_t kMaxModuleLine = std::size_t{1} << 20;
// The deepest nesting of arrays and objects a message may have.
inline constexpr int kMaxModuleNesting = 64;
// The message text that marks a posted command.
inline constexpr const char* kModuleCommandMessage = "Orva Command Ole";

// Cuts a byte stream into lines at "\n" (a "\r" before it is dropped too).
// Bytes after the last "\n" are kept until the rest of their line arrives.
class LineFramer {
  public:
    explicit LineFramer(std::size_t maxLine = kMaxModuleLine) : maxLine_(maxLine) {}

    // Appends the lines completed by `bytes` to `lines`, empty ones left out.
    // False once a line has grown past the limit: the stream is broken from
    // then on and no further line is given.
    bool feed(std::string_view bytes, std::vector<std::string>& lines);
    bool broken() const { return broken_; }
    // The bytes of the unfinished last line.
    std::size_t pending() const { return partial_.size(); }

  private:
    std::size_t maxLine_;
    std::string partial_;
    bool broken_ = false;
};

// One line from a module, decoded.
struct ModuleMessage {
    enum class Kind {
        Ignored,  // not JSON, not an object, or neither an answer nor a post
        Result,   // an answer: `id` and `result`
        Error,    // an error answer: `id` and `error`
        Post,     // a posted command: `post`
    };
    Kind kind = Kind::Ignored;
    std::int64_t id = 0;
    ModuleValue result;
    ModuleError error;
    PostedCommand post;
};

// Never throws; whatever cannot be understood is Ignored.
ModuleMessage DecodeModuleMessage(std::string_view line);

// A request line, "\n" included: {"jsonrpc":"2.0","id":..,"method":..,"params":..}.
// Text that is not UTF-8 is sent with U+FFFD in place of the bad bytes.
std::string EncodeModuleRequest(std::int64_t id, std::string_view method,
                                const ModuleValue& params);

}  // namespace orva
