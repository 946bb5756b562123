// The manifest of a package: JSON, one object.
//   {"format": "ORVA project package", "formatVersion": 1, "baseName": "hall",
//    "members": [{"name": "project/hall.frd", "role": "project",
//                 "size": 1234, "sha256": "..."}, ...]}
#include <nlohmann/json.hpp>

#include "package_parts.h"

namespace orva::imex {
namespace {

// Written as the "format" value and required to match exactly when reading, so any other JSON
// object is refused as a manifest.
constexpr const char* kFormatName = "ORVA project package";

bool IsSha256(const std::string& text) {
    // Only lower-case digits pass, as the writer stores them; an upper-case hash is refused.
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string ManifestText(const PackageManifest& manifest) {
    nlohmann::json members = nlohmann::json::array();
    for (const PackageMember& m : manifest.members)
        members.push_back(
            {{"name", m.name}, {"role", m.role}, {"size", m.size}, {"sha256", m.sha256}});
    nlohmann::json root{{"format", kFormatName},
                        {"formatVersion", manifest.formatVersion},
                        {"baseName", manifest.baseName},
                        {"members", members}};
    // dump(1) indents by one space. The added newline ends the last line.
    return root.dump(1) + "\n";
}

bool ParseManifest(const std::string& text, PackageManifest& manifest, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the manifest is no JSON object";
        return false;
    }
    auto field = [&](const char* name) -> const nlohmann::json* {
        auto it = root.find(name);
        return it == root.end() ? nullptr : &*it;
    };
    const nlohmann::json* format = field("format");
    const nlohmann::json* version = field("formatVersion");
    const nlohmann::json* base = field("baseName");
    const nlohmann::json* members = field("members");
    if (!format || *format != kFormatName) {
        error = "the manifest is not one of a project package";
        return false;
    }
    // A version written as 1.0 is a float to the JSON library, not an integer, so it is refused.
    if (!version || !version->is_number_integer() || *version != kPackageFormatVersion) {
        error = "the manifest's format version is not " + std::to_string(kPackageFormatVersion);
        return false;
    }
    if (!base || !base->is_string() || !FileNameFault(base->get<std::string>()).empty()) {
        error = "the manifest names no valid project base name";
        return false;
    }
    if (!members || !members->is_array()) {
        error = "the manifest lists no members";
        return false;
    }
    // The output is reset only after the top-level checks pass; a later member fault leaves it
    // partly filled.
    manifest = {};
    manifest.formatVersion = kPackageFormatVersion;
    manifest.baseName = base->get<std::string>();
    for (const nlohmann::json& m : *members) {
        PackageMember member;
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
            error = "the manifest lists a member without a name";
            return false;
        }
        member.name = m["name"].get<std::string>();
        const std::string shown = "the manifest's member \"" + member.name + "\"";
        // MemberNameFault accepts "manifest.json" itself, so that name is refused here separately.
        if (std::string fault = MemberNameFault(member.name);
            !fault.empty() || member.name == kManifestMember) {
            error = shown + ": " + (fault.empty() ? "the manifest itself" : fault);
            return false;
        }
        // RoleFits ties the role to the folder: "project/hall.frd" may be "project" or "extra",
        // while a member of "Speaker.kit/" may only be "speaker-model".
        if (!m.contains("role") || !m["role"].is_string() ||
            !RoleFits(member.name, m["role"].get<std::string>())) {
            error = shown + ": no role that fits its folder";
            return false;
        }
        member.role = m["role"].get<std::string>();
        // A size of -1 or 1.5 is no unsigned number to the JSON library, so it is refused rather
        // than converted.
        if (!m.contains("size") || !m["size"].is_number_unsigned()) {
            error = shown + ": no size";
            return false;
        }
        member.size = m["size"].get<std::uint64_t>();
        if (!m.contains("sha256") || !m["sha256"].is_string() ||
            !IsSha256(m["sha256"].get<std::string>())) {
            error = shown + ": no SHA-256";
            return false;
        }
        member.sha256 = m["sha256"].get<std::string>();
        manifest.members.push_back(std::move(member));
    }
    return true;
}

}  // namespace orva::imex
