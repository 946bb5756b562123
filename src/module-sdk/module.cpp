// The members of a module and how a request reaches them.
#include <cctype>

#include "orva/module.h"

namespace orva::sdk {
namespace {

// Lowers byte by byte with std::tolower, so under the default C locale only ASCII letters change.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// A member is a kept value, a getter and setter pair, or a method; handle() tells them apart by
// checking method first, then kept.
struct Module::Member {
    std::string name;  // as declared
    bool kept = false;
    Value value;  // the kept value
    Getter get;
    Setter set;
    Method method;
};

// Example: low 2, high 7 gives 0x00070002; low is masked to 16 bits, and high's bits above 15 are
// shifted out.
std::int32_t MakeLong(std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) |
                                     (static_cast<std::uint32_t>(low) & 0xFFFFu));
}

// The three built-ins are declared first, so they lead values(); declaring one of their names
// again replaces the member but keeps its place.
Module::Module(std::string className) : className_(std::move(className)) {
    const std::string name = className_;
    property(
        "name", [name] { return Value(name); }, nullptr);
    property("ObjectIndex", 0);
    property("ObjectMessage", 0);
}

Module::~Module() = default;

void Module::property(const std::string& name, Value initial) {
    auto m = std::make_unique<Member>();
    m->name = name;
    m->kept = true;
    m->value = std::move(initial);
    const std::string key = Lower(name);
    // A name declared again replaces the old member but keeps its first position in order_.
    if (!members_.count(key)) order_.push_back(key);
    members_[key] = std::move(m);
}

void Module::property(const std::string& name, Getter get, Setter set) {
    auto m = std::make_unique<Member>();
    m->name = name;
    m->get = std::move(get);
    m->set = std::move(set);
    const std::string key = Lower(name);
    if (!members_.count(key)) order_.push_back(key);
    members_[key] = std::move(m);
}

void Module::method(const std::string& name, Method method) {
    auto m = std::make_unique<Member>();
    m->name = name;
    m->method = std::move(method);
    const std::string key = Lower(name);
    if (!members_.count(key)) order_.push_back(key);
    members_[key] = std::move(m);
}

void Module::before(Before hook) {
    before_ = std::move(hook);
}
void Module::after(After hook) {
    after_ = std::move(hook);
}

Module::Member* Module::find(const std::string& name) {
    auto it = members_.find(Lower(name));
    return it == members_.end() ? nullptr : it->second.get();
}

// The mutex guards only the stored values; the member lookup itself is not locked.
Value Module::value(const std::string& name) const {
    auto it = members_.find(Lower(name));
    if (it == members_.end() || !it->second->kept) return nullptr;
    std::lock_guard lock(valuesMutex_);
    return it->second->value;
}

void Module::setValue(const std::string& name, Value value) {
    auto it = members_.find(Lower(name));
    if (it == members_.end() || !it->second->kept) return;
    std::lock_guard lock(valuesMutex_);
    it->second->value = std::move(value);
}

std::vector<std::pair<std::string, Value>> Module::values() const {
    std::vector<std::pair<std::string, Value>> out;
    std::lock_guard lock(valuesMutex_);
    for (const auto& key : order_) {
        const Member& m = *members_.at(key);
        if (m.kept) out.emplace_back(m.name, m.value);
    }
    return out;
}

// Example: code 2 with ObjectIndex 5 posts lParam 0x00050002. A non-integer ObjectIndex gives a
// high word of 0.
bool Module::post(std::int32_t code, std::int32_t wParam) {
    setValue("ObjectMessage", code);
    const Value index = value("ObjectIndex");
    const std::int32_t high = index.is_number_integer() ? index.get<std::int32_t>() : 0;
    return postRaw(MakeLong(code, high), wParam);
}

// Sent as a JSON-RPC notification: it has no id, so no answer comes back.
bool Module::postRaw(std::int32_t lParam, std::int32_t wParam) {
    return write(
        {{"jsonrpc", "2.0"},
         {"method", "post"},
         {"params", {{"message", kCommandMessage}, {"lParam", lParam}, {"wParam", wParam}}}});
}

// The result of a request, or Error.
Value Module::handle(const Request& request) {
    // before_ runs before the lookup, so it also sees requests for unknown names and can answer
    // them first.
    if (before_) before_(request);
    Member* m = find(request.name);
    auto missing = [&] {
        return Error(kNoSuchMember,
                     className_ + " has no property or method \"" + request.name + "\"");
    };
    switch (request.kind) {
        case Request::Kind::Get:
            if (!m || m->method) throw missing();
            if (m->kept) {
                std::lock_guard lock(valuesMutex_);
                return m->value;
            }
            // A property with no getter answers kNoSuchMember rather than kReadOnly.
            if (!m->get)
                throw Error(kNoSuchMember, "The property \"" + m->name + "\" of " + className_ +
                                               " cannot be read");
            return m->get();
        case Request::Kind::Set:
            if (!m || m->method) throw missing();
            if (m->kept) {
                std::lock_guard lock(valuesMutex_);
                m->value = request.value;
                return nullptr;
            }
            if (!m->set)
                throw Error(kReadOnly,
                            "The property \"" + m->name + "\" of " + className_ + " is read only");
            m->set(request.value);
            return nullptr;
        case Request::Kind::Call: {
            if (!m || !m->method) throw missing();
            // The handler works on a copy of the arguments; that copy after the call goes back as
            // "args", carrying the by-reference values.
            Args args = request.args;
            Value result = m->method(args);
            return {{"value", std::move(result)}, {"args", std::move(args)}};
        }
    }
    return nullptr;
}

}  // namespace orva::sdk
