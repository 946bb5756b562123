// Feeds arbitrary bytes to the readers of orva30.ini and ORVAFont.ini: they
// must never crash, hang or read out of bounds, and a font they accept must
// survive writing and reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/font_settings.h"
#include "app/settings.h"
#include "platform/program_folders.h"

namespace {

class NoRegistry : public orva::Registry {
  public:
    std::optional<std::string> value(const std::string&, const std::string&) const override {
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    NoRegistry registry;
    orva::ProgramFolders folders(registry);
    orva::SettingsStore settings;
    if (orva::DecodeSettingsFile(bytes, settings, folders)) {
        orva::SettingsStore again;
        orva::DecodeSettingsFile(orva::EncodeSettingsFile(settings), again, folders);
    }

    orva::FontSpec font;
    if (orva::DecodeFontFile(bytes, font)) {
        orva::FontSpec again;
        if (!orva::DecodeFontFile(orva::EncodeFontFile(font), again) || !(again == font))
            __builtin_trap();
    }
    return 0;
}
