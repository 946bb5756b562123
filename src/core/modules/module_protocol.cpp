/*
 * Frames a module's output into lines, turns each line into a ModuleMessage, and writes request
 * lines in the other direction. DecodeModuleMessage first bounds the nesting with a plain text
 * scan and then parses without exceptions. It sorts each object into a post notification (method
 * "post", no id, handled by DecodePost) or an answer keyed by id, where an error takes precedence
 * over a result. Numbers from the module go through Word32 and RequestId, which refuse
 * out-of-range values instead of truncating them. LineFramer keeps only the unfinished tail
 * between feed() calls.
 */
#include "modules/module_protocol.h"

#include <limits>
#include <optional>

namespace orva {
namespace {

// Deeply nested texts are refused before parsing: the parser and the
// value's destruction would otherwise work through them one level at a time.
bool NestingWithin(std::string_view text, int limit) {
    // Brackets are counted only outside strings, and a backslash inside a string skips the next
    // character so that \" does not end the string. Only openings are compared with the limit;
    // with a limit of 64, the 65th unclosed opening fails.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A 32-bit word as the module may write it: signed, or unsigned up to
// 0xFFFFFFFF (then read with the same bits).
std::optional<std::int32_t> Word32(const ModuleValue& v) {
    // Unsigned values keep their bits, so 4294967295 (0xFFFFFFFF) becomes -1.
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        if (u > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
    }
    if (v.is_number_integer()) {
        std::int64_t i = v.get<std::int64_t>();
        // Negative values must fit int32, while positive ones may reach the uint32 maximum:
        // 3000000000 is accepted and read by its bits, but -3000000000 is refused.
        if (i < std::numeric_limits<std::int32_t>::min() ||
            i > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
    }
    // Floating-point numbers, strings and every other type are refused.
    return std::nullopt;
}

std::optional<std::int64_t> RequestId(const ModuleValue& v) {
    if (v.is_number_unsigned()) {
        std::uint64_t u = v.get<std::uint64_t>();
        // An unsigned value above the int64 maximum is refused rather than wrapped to a negative
        // id.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // Floating-point ids such as 1.0 fail the integer test and fall through to nullopt.
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// Every failed check returns the default Ignored message, so a malformed post is dropped silently.
// The message text must match exactly, lParam is required, and wParam is optional.
ModuleMessage DecodePost(const ModuleValue& params) {
    ModuleMessage m;
    if (!params.is_object()) return m;
    auto text = params.find("message");
    if (text == params.end() || !text->is_string() ||
        text->get_ref<const std::string&>() != kModuleCommandMessage)
        return m;
    auto lParam = params.find("lParam");
    if (lParam == params.end()) return m;
    auto l = Word32(*lParam);
    // Starting at 0 makes an absent wParam valid; a present but out-of-range one becomes nullopt
    // and refuses the whole post.
    std::optional<std::int32_t> w = 0;
    if (auto wParam = params.find("wParam"); wParam != params.end()) w = Word32(*wParam);
    if (!l || !w) return m;
    m.kind = ModuleMessage::Kind::Post;
    m.post = {*l, *w};
    return m;
}

}  // namespace

bool LineFramer::feed(std::string_view bytes, std::vector<std::string>& lines) {
    // Each pass takes the bytes up to the next newline. The size check happens before appending,
    // so partial_ never grows past maxLine_.
    while (!broken_ && !bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        if (partial_.size() + piece.size() > maxLine_) {
            // Once broken, the buffer is released, and every later feed returns false at once
            // without adding lines.
            broken_ = true;
            partial_.clear();
            partial_.shrink_to_fit();
            break;
        }
        partial_.append(piece);
        // With no newline in the rest, the piece waits in partial_ for the next feed.
        if (end == std::string_view::npos) break;
        // The "\r" was counted against the limit above, yet it is removed here; a line holding
        // only "\r\n" yields nothing.
        if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
        if (!partial_.empty()) lines.push_back(std::move(partial_));
        // Clearing after the move puts the moved-from string back into a known empty state before
        // the next line.
        partial_.clear();
        bytes.remove_prefix(end + 1);
    }
    return !broken_;
}

ModuleMessage DecodeModuleMessage(std::string_view line) {
    ModuleMessage m;
    if (!NestingWithin(line, kMaxModuleNesting)) return m;
    // With exceptions off, a parse failure returns a discarded value instead of throwing.
    ModuleValue v = ModuleValue::parse(line, nullptr, false);
    if (!v.is_object()) return m;  // discarded (not JSON) included

    auto method = v.find("method");
    if (method != v.end()) {
        // The only message a module sends on its own is the post notification.
        if (!method->is_string() || method->get_ref<const std::string&>() != "post" ||
            v.contains("id"))
            return m;
        auto params = v.find("params");
        return params == v.end() ? m : DecodePost(*params);
    }

    // Without a method, the line is usable only as an answer carrying an id.
    auto idField = v.find("id");
    if (idField == v.end()) return m;
    auto id = RequestId(*idField);
    if (!id) return m;
    // An error field decides the kind even when a result is also present. An error with a missing
    // or out-of-range code ignores the whole line instead of falling back to the result.
    if (auto error = v.find("error"); error != v.end()) {
        if (!error->is_object()) return m;
        auto code = error->find("code");
        if (code == error->end()) return m;
        auto number = Word32(*code);
        if (!number) return m;
        std::string description;
        // A missing or non-string message leaves the description empty.
        if (auto text = error->find("message"); text != error->end() && text->is_string())
            description = text->get<std::string>();
        m.kind = ModuleMessage::Kind::Error;
        m.id = *id;
        m.error = {*number, std::move(description)};
        return m;
    }
    auto result = v.find("result");
    if (result == v.end()) return m;
    m.kind = ModuleMessage::Kind::Result;
    m.id = *id;
    // Any JSON value is accepted as the result, null included.
    m.result = std::move(*result);
    return m;
}

std::string EncodeModuleRequest(std::int64_t id, std::string_view method,
                                const ModuleValue& params) {
    // With replace, invalid UTF-8 in the method or params is substituted rather than making dump
    // throw, and indent -1 keeps the text on one line.
    const auto replace = ModuleValue::error_handler_t::replace;
    std::string line = "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":";
    line += ModuleValue(std::string(method)).dump(-1, ' ', false, replace);
    line += ",\"params\":";
    line += params.dump(-1, ' ', false, replace);
    line += "}\n";
    return line;
}

}  // namespace orva
