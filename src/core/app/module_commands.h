#pragma once
// The main module's side of module coordination: the owner the module list
// reports to, the menu commands that start or use modules, and the host
// used when the program was given none.
#include <memory>

#include "modules/module_list.h"

namespace orva {

class MainModule;

// Answers every creation with error 429: no module class is installed.
class NoModuleHost : public ModuleHost {
  public:
    std::shared_ptr<ModuleObject> create(const std::string& className, ModuleError& error) override;
    std::optional<PostedCommand> nextPosted() override { return std::nullopt; }
    bool registered(const std::string&) const override { return false; }
};

// The module list's view of the main module.
class MainModuleOwner : public ModuleOwner {
  public:
    explicit MainModuleOwner(MainModule& m) : m_(m) {}
    std::string mainCaption() const override;
    std::int32_t channelId() const override;
    std::int32_t windowHandle() const override;
    bool memoryCheck() override;
    bool dataChecked() override;
    void runMenuCommand(const std::string& item) override;
    void beginBusy() override;
    void endBusy() override;
    void rereadProject() override;
    void saveProject() override;
    void openProject(const std::string& folder, const std::string& file) override;
    std::int32_t cascadeForms(std::int32_t step) override;
    void forceForeground(std::int64_t window) override;
    CascadeFrame cascadeFrame() const override;

  private:
    MainModule& m_;
};

// Registers the menu commands that start or use modules.
void AddModuleCommands(MainModule& m);

}  // namespace orva
