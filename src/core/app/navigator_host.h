#pragma once
// The main module as the navigator sees it: menu commands, the project
// commands it starts, and the settings and folders its dialogs and tables use.
#include "navigator/navigator.h"

namespace orva {

class MainModule;

class MainNavigatorHost : public NavigatorHost {
  public:
    explicit MainNavigatorHost(MainModule& m) : m_(m) {}
    void runMenuCommand(const std::string& name) override;
    void openRecentProject(int position) override;
    void newPrototype(const std::string& text, int number) override;
    std::string titleText() const override;
    float lengthFactor() const override;
    std::vector<RecentProject> recentProjects() const override;
    std::string outputFolder(int fileType) const override;
    std::string databaseFolder(int bookKind) const override;
    void projectChanged() override;

  private:
    MainModule& m_;
};

}  // namespace orva
