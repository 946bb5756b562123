/*
 * Saves a form's Left and Top, plus Height and Width unless fixedSize, to the per-user store, and
 * restores them with defaults for unreadable or off-desktop values.
 */
#pragma once
// Window placement in the per-user store, in twips.
#include <optional>
#include <string>

#include "platform/main_view.h"
#include "platform/system.h"

namespace orva {

void SaveWindowPlacement(const Form& form, UserSettings& store, const std::string& application,
                         const std::string& section, bool fixedSize);
// A form not in the Normal window state is left untouched.
void RestoreWindowPlacement(Form& form, const UserSettings& store, const std::string& application,
                            const std::string& section, bool fixedSize,
                            std::optional<int> defaultHeight = std::nullopt,
                            std::optional<int> defaultWidth = std::nullopt);

}  // namespace orva
