#include "app/module_test_command.h"

#include <iterator>
#include <memory>
#include <vector>

#include "app/main_module.h"
#include "modules/module_list.h"
#include "report/messages.h"

namespace orva {
namespace {

// Index 1..10 of the menu array. 4 and 8 are the two classes the other
// indices leave out: vision and auralisation.
constexpr const char* kTestClasses[] = {kEyesClass, kHornClass, kImExClass, kVisionClass,
                                        kMapsClass, kRaysClass, kRoomClass, kDodaClass,
                                        kWallClass, kProbClass};
constexpr int kTestCount = static_cast<int>(std::size(kTestClasses));

void TestModule(MainModule& m, int index) {
    const std::string className = TestedModuleClass(index);
    const std::string title = MainModule::VersionTitle();
    ModuleError error;
    std::shared_ptr<ModuleObject> object = m.modules->host().create(className, error);
    ModuleValue name;
    if (object && object->get("name", name, error)) {
        // Closed as any module is: told to shut down, then let go.
        std::vector<ModuleValue> none;
        ModuleValue ignored;
        ModuleError closing;
        object->call("ShutDown", none, ignored, closing);
        object.reset();
        PlainShow(m.ui, title,
                  "OLE Call OK: " + (name.is_string() ? name.get<std::string>() : name.dump()));
        return;
    }
    UserErrorShow(m.ui, title,
                  "OLE Call failed: " + className + ": " + std::to_string(error.number) + " " +
                      error.description);
}

// The module objects this program has open, by their index.
void ShowOpenModules(MainModule& m) {
    const std::vector<OpenModule> open = m.modules->OpenModules();
    std::string text = open.empty() ? "No module object is open." : "Module objects open:";
    for (const OpenModule& o : open) text += "\n" + std::to_string(o.index) + " " + o.label();
    PlainShow(m.ports.ui, MainModule::VersionTitle(), text);
}

}  // namespace

std::string TestedModuleClass(int index) {
    return index >= 1 && index <= kTestCount ? kTestClasses[index - 1] : "";
}

void AddModuleTestCommands(MainModule& m) {
    for (int i = 1; i <= kTestCount; ++i)
        m.commands["OLE_Test" + std::to_string(i)] = [&m, i] { TestModule(m, i); };
    m.commands["OLE_Comp"] = [&m] { ShowOpenModules(m); };
}

}  // namespace orva
