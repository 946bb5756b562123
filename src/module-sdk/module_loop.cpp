// The request loop: lines from stdin, answers and posts on stdout.
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "orva/module.h"

namespace orva::sdk {
namespace {

// The longest request line read; longer ones are skipped.
constexpr std::size_t kMaxLine = std::size_t{1} << 20;

Value ErrorAnswer(const Value& id, std::int32_t code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

}  // namespace

bool Module::write(const Value& message) {
    const std::string line = message.dump(-1, ' ', false, Value::error_handler_t::replace) + "\n";
    std::lock_guard lock(outputMutex_);
    if (outputFailed_) return false;
    std::string_view rest = line;
    while (!rest.empty()) {
        ssize_t n = ::write(out_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            outputFailed_ = true;
            return false;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int Module::run(int in, int out) {
    {
        std::lock_guard lock(outputMutex_);
        out_ = out;
    }
    std::string line, pending;
    bool skipping = false;  // inside a line that grew too long
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::string_view bytes(buffer, static_cast<size_t>(n));
        while (!bytes.empty()) {
            const size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (!skipping) {
                if (pending.size() + piece.size() > kMaxLine) {
                    std::fprintf(stderr, "%s: a request line longer than %zu bytes was skipped\n",
                                 className_.c_str(), kMaxLine);
                    skipping = true;
                    pending.clear();
                } else {
                    pending.append(piece);
                }
            }
            if (end == std::string_view::npos) break;
            bytes.remove_prefix(end + 1);
            line.swap(pending);
            pending.clear();
            const bool complete = !skipping;
            skipping = false;
            if (!complete || line.find_first_not_of(" \t\r") == std::string::npos) continue;

            Value message = Value::parse(line, nullptr, false);
            if (!message.is_object()) {
                write(ErrorAnswer(nullptr, -32700, "Parse error"));
                continue;
            }
            auto id = message.find("id");
            const bool answered = id != message.end();
            const Value idValue = answered ? *id : Value();
            auto method = message.find("method");
            auto params = message.find("params");
            Request request;
            const std::string verb =
                method != message.end() && method->is_string() ? method->get<std::string>() : "";
            if (verb == "get") {
                request.kind = Request::Kind::Get;
            } else if (verb == "set") {
                request.kind = Request::Kind::Set;
            } else if (verb == "call") {
                request.kind = Request::Kind::Call;
            } else {
                if (answered) write(ErrorAnswer(idValue, -32601, "Method not found"));
                continue;
            }
            if (params == message.end() || !params->is_object() || !params->contains("name") ||
                !(*params)["name"].is_string()) {
                if (answered) write(ErrorAnswer(idValue, -32602, "Invalid params"));
                continue;
            }
            request.name = (*params)["name"].get<std::string>();
            if (auto v = params->find("value"); v != params->end()) request.value = *v;
            if (auto a = params->find("args"); a != params->end() && a->is_array())
                request.args = a->get<Args>();

            Value answer;
            try {
                answer = {{"jsonrpc", "2.0"}, {"id", idValue}, {"result", handle(request)}};
            } catch (const Error& e) {
                answer = ErrorAnswer(idValue, e.number(), e.description());
            } catch (const std::exception& e) {
                answer = ErrorAnswer(idValue, kAutomationError, className_ + ": " + e.what());
            }
            if (answered && !write(answer)) return 1;
            if (after_) after_(request);
        }
    }
    return outputFailed_ ? 1 : 0;
}

}  // namespace orva::sdk
