#pragma once
// The list of live module objects and the traffic with them: the start of
// each module class with its properties in order, the guarded starts of the
// menu commands, the command messages modules post, and the broadcasts to
// all modules (reorganise, new path and file, font, shut-down).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/item_set.h"
#include "modules/module_object.h"
#include "modules/share_channels.h"
#include "platform/module_windows.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "project/project_in_hand.h"

namespace orva {

// The word operations of the suite's helper.
inline std::int32_t HiWord(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) >> 16);
}
inline std::int32_t LoWord(std::int32_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}
inline std::int32_t MakeLong(std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) |
                                     (static_cast<std::uint32_t>(low) & 0xFFFF));
}
inline bool BitTest(std::int32_t flags, std::int32_t bit) {
    return (flags & bit) != 0;
}

// What the module list needs from the program that owns it.
class ModuleOwner {
  public:
    virtual ~ModuleOwner() = default;
    virtual std::string mainCaption() const = 0;
    // The channel identity ("ObjectAppID") and the main window ("ObjectParent").
    virtual std::int32_t channelId() const = 0;
    virtual std::int32_t windowHandle() const = 0;
    // The memory check before a module start; false: the user chose not to go on.
    virtual bool memoryCheck() = 0;
    // True when the working copy passes the data-checked test (silently).
    virtual bool dataChecked() = 0;
    // A menu command's handler, run only when its item is enabled and visible.
    virtual void runMenuCommand(const std::string& item) = 0;
    // The suite's busy marking around lengthy starts.
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
    // The project read again from its files, saved, or opened elsewhere.
    virtual void rereadProject() = 0;
    virtual void saveProject() = 0;
    virtual void openProject(const std::string& folder, const std::string& file) = 0;
    // Brings a module's window (by the handle it answered) to the front.
    virtual void forceForeground(std::int64_t window) { (void)window; }
    // Every visible form of the main module at cascade step `step`; returns the next step.
    virtual std::int32_t cascadeForms(std::int32_t step) { return step; }
    // Where the module windows are cascaded now.
    virtual CascadeFrame cascadeFrame() const { return {}; }
};

// An open module as the Window menu lists it.
struct OpenModule {
    std::int32_t index = 0;
    std::string className;
    std::string caption;  // the module's "Caption", empty when it answers none
    // The text of its menu entry: the caption, with the class when the
    // caption does not name it.
    std::string label() const;
};

// Classes by their "name".
inline constexpr const char* kRoomClass = "Room_Class";
inline constexpr const char* kMapsClass = "Maps_Class";
inline constexpr const char* kVisionClass = "Vision_Class";
inline constexpr const char* kRaysClass = "Rays_Class";
inline constexpr const char* kHornClass = "Horn_Class";
inline constexpr const char* kWallClass = "Wall_Class";
inline constexpr const char* kDodaClass = "Doda_Class";
inline constexpr const char* kImExClass = "ImEx_Class";
inline constexpr const char* kEyesClass = "Eyes_Class";
inline constexpr const char* kProbClass = "Prob_Class";
inline constexpr const char* kBallClass = "Ball_Class";

// "ObjectMessage" while the main module runs a module's Organize.
inline constexpr std::int32_t kOrganizeGuard = 1000;
// The 18 lowest bits: what the room and mapping modules may edit.
inline constexpr std::int32_t kEditFlagsAll = (1 << 18) - 1;
// Result of a start that started nothing.
inline constexpr std::int32_t kNoModule = static_cast<std::int32_t>(0x80000000u);

class ModuleList : public ShareUpdateRelay {
  public:
    ModuleList(ModuleHost& host, ModuleOwner& owner, Ui& ui, Busy& busy,
               const ProjectInHand& project, const ProjectData& data)
        : host_(host), owner_(owner), ui_(ui), busy_(busy), project_(project), data_(data) {}

    // The list: slot 0 is never a module; indices only grow until ShutDownModules.
    std::vector<std::shared_ptr<ModuleObject>> entries{nullptr};
    std::int32_t RoomModuleIndex = 0;
    std::int32_t ImExModuleIndex = 0;
    std::int32_t AuralModuleIndex = 0;
    std::int32_t ReturnCommand = 0;
    std::int32_t ModuleTypeNumber = 0;
    bool ProjectReread = false;

    ModuleHost& host() { return host_; }
    std::int32_t upperBound() const { return static_cast<std::int32_t>(entries.size()) - 1; }
    ModuleObject* at(std::int32_t index) const;

    // Liveness and the list.
    static bool ModuleResponds(ModuleObject* object);
    bool IsModuleAlive(std::int32_t index) const;
    std::int32_t CountLiveModules() const;
    std::int32_t pblRoomModule() const;
    std::int32_t pblImExModule() const;
    void CloseModule(std::int32_t index);
    void ShutDownModules();
    void OrganizeModule(std::int32_t index);
    void OrganizeOtherModules(std::int32_t index);
    void UpdateModuleFonts();
    void SetModulePathFile(std::int32_t index, const std::string& path, const std::string& file);
    void BroadcastPathFile(const std::string& path, const std::string& file, std::int16_t kind);
    void CascadeModules();
    void ActivateModuleOfType(std::int32_t start);
    // "Activate" on a live module, then its window raised by the window
    // system as far as it allows; false when the module is not alive.
    bool ActivateModule(std::int32_t index);
    // The live modules in index order, for the Window menu.
    std::vector<OpenModule> OpenModules() const;
    void RelayShareUpdate(std::int32_t code, std::int32_t parameter, std::int32_t sender) override;
    void TryStartModule(std::int32_t type);

    // Start operations: the new ModuleIndex, or the failure result of each.
    std::int32_t OleRoomInit(std::int16_t mode);
    std::int32_t OleMapsInit(std::int16_t mode);
    std::int32_t OleVisiInit();
    std::int32_t OleRaysInit();
    std::int32_t OleHornInit(std::int16_t mode, ItemId entry);
    std::int32_t OleWallInit(std::int16_t mode, ItemId entry);
    std::int32_t OleDodaInit(std::int16_t mode, const std::string& path, const std::string& file);
    std::int32_t OleImExInit();
    std::int32_t OleEyesInit(std::int16_t viewKind, ItemId item);
    std::int32_t OleProbeInit(std::int16_t mode, const std::string& path, const std::string& file);

    // Guarded starts: the index, or kNoModule.
    bool RequireCheckedProject();
    std::int32_t ShowModule_Room(std::int16_t mode);
    std::int32_t ShowModule_ImEx();
    std::int32_t ShowModule_Maps();
    std::int32_t ShowModule_Visi();
    std::int32_t ShowModule_Rays();
    std::int32_t ShowModule_Eyes(std::int16_t viewKind, ItemId item);
    // The probe with post-processing enabled (mode 0).
    std::int32_t ShowModule_Probe();

    // Command handlers that use a running module.
    void Edit_Check_Click();
    void EditPage(std::int16_t kind, std::int32_t page, std::int16_t mode);
    void Calc_Aural_Click();
    void Calc_AuralFilter_Click();
    // A response (mode 1) or binaural impulse response file (mode 2) for
    // auralisation: handed to the open auralisation module, else to a new one.
    void OpenAuralFile(std::int16_t mode, const std::string& path, const std::string& file);

    // A command message as a module posted it: acted on only while the
    // module is alive and its "ObjectMessage" still holds the code.
    void ModuleCommandMessage(std::int32_t lParam, std::int32_t wParam);
    // Takes and handles every posted command the host holds, one at a time
    // (a call made while one is handled, or while a request waits for its
    // answer, does not start another round).
    void DeliverPosted();
    void HandleModuleCommand(std::int32_t code, std::int32_t wParam, std::int32_t idx);

    // Late-bound access that never throws; false when the module failed.
    bool Get(std::int32_t index, const std::string& name, ModuleValue& value) const;
    bool Set(std::int32_t index, const std::string& name, const ModuleValue& value);
    bool Call(std::int32_t index, const std::string& name, std::vector<ModuleValue> args = {},
              ModuleValue* result = nullptr);
    // A call whose by-reference arguments come back in `args`, with the
    // module's error when it failed.
    bool CallByRef(std::int32_t index, const std::string& name, std::vector<ModuleValue>& args,
                   ModuleValue& result, ModuleError& error);
    // The class ("name") of a live module; nullopt when it is not alive.
    std::optional<std::string> LiveClassOf(std::int32_t index) const;

  private:
    struct StartFailed {
        ModuleError error;
    };
    // Appends a new object of the class (empty when creation failed) and
    // returns its index; throws StartFailed when it could not be created.
    std::int32_t Create(const char* className);
    // Set / Call that throw StartFailed, for the start sequences.
    void Put(std::int32_t n, const std::string& name, const ModuleValue& value);
    ModuleValue Invoke(std::int32_t n, const std::string& name, std::vector<ModuleValue> args = {});
    // The vision and ray-tracing starts: the project and the caption given.
    std::int32_t OleViewInit(const char* className, const std::string& title,
                             const char* errorTitle, bool finishBusy);
    // The speaker-model and wall-material starts: one book entry each.
    std::int32_t OleBaseInit(const char* className, int bookKind, const char* title,
                             std::int16_t mode, ItemId entry);
    std::string ProjectFileName() const;
    std::string ProjectFolder() const;
    std::int32_t Failed(const StartFailed& f, const char* title, std::int32_t result,
                        bool finishBusy);
    // Tells module n its place: the cascade step after the other live modules.
    void PlaceModule(std::int32_t n);
    // "Cascade"(step) with the frame of the main window; the next step.
    std::int32_t CascadeModule(std::int32_t index, std::int32_t step, const CascadeFrame& frame);
    // What each module was started to show, by index: the same command
    // again activates that module instead of starting another process.
    std::int32_t Remember(std::int32_t n, std::string view);
    std::int32_t ActivateOpenView(const std::string& view);
    void RereadForModule(std::int32_t idx);
    void SaveAfterModule(std::int32_t idx);
    void AfterModuleSaved(std::int32_t idx);

    ModuleHost& host_;
    ModuleOwner& owner_;
    Ui& ui_;
    Busy& busy_;
    const ProjectInHand& project_;
    const ProjectData& data_;
    bool delivering_ = false;
    std::map<std::int32_t, std::string> views_;
};

}  // namespace orva
