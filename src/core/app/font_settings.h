#pragma once
// The program font and its file ORVAFont.ini.
#include <string>

#include "platform/ui.h"

namespace orva {

// Defaults first, then what ORVAFont.ini in orvaPath holds.
void LoadFontSettings(const std::string& orvaPath, FontSpec& font);
bool SaveFontSettings(const std::string& orvaPath, const FontSpec& font);

std::string EncodeFontFile(const FontSpec& font);
bool DecodeFontFile(const std::string& bytes, FontSpec& font);

}  // namespace orva
