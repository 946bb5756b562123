// The module list: liveness, broadcasts and the command messages of modules.
#include "modules/module_list.h"

#include <algorithm>

#include "data/kinds.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {

// Returns the object in slot `index`, or null for a negative index, for an index past upperBound,
// or for a slot whose object was released. Slot 0 holds null after construction and after
// ShutDownModules.
ModuleObject* ModuleList::at(std::int32_t index) const {
    if (index < 0 || index > upperBound()) return nullptr;
    return entries[static_cast<size_t>(index)].get();
}

// A module responds only when both the "name" read and the "ObjectIndex" read succeed. Each read
// is a full request, so this costs two round trips, and a failed read can leave the object not
// alive from then on.
bool ModuleList::ModuleResponds(ModuleObject* object) {
    if (object == nullptr) return false;
    ModuleValue value;
    ModuleError error;
    return object->get("name", value, error) && object->get("ObjectIndex", value, error);
}

// Alive means within 1..upperBound and responding. Slot 0 is excluded by LiveClassOf's range
// check, which lets 0 stand for "no module" in the lookups below.
bool ModuleList::IsModuleAlive(std::int32_t index) const {
    return LiveClassOf(index).has_value();
}

// Asks every slot from 1 upward, so each live module costs two requests. Released slots fail at
// once on their null object.
std::int32_t ModuleList::CountLiveModules() const {
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= upperBound(); ++i)
        if (IsModuleAlive(i)) ++count;
    return count;
}

std::int32_t ModuleList::pblRoomModule() const {
    return IsModuleAlive(RoomModuleIndex) ? RoomModuleIndex : 0;
}

std::int32_t ModuleList::pblImExModule() const {
    return IsModuleAlive(ImExModuleIndex) ? ImExModuleIndex : 0;
}

// The module's error is dropped, and the caller sees only success or failure. CallByRef is the way
// to get the error.
bool ModuleList::Get(std::int32_t index, const std::string& name, ModuleValue& value) const {
    ModuleObject* object = at(index);
    ModuleError error;
    return object != nullptr && object->get(name, value, error);
}

bool ModuleList::Set(std::int32_t index, const std::string& name, const ModuleValue& value) {
    ModuleObject* object = at(index);
    ModuleError error;
    return object != nullptr && object->set(name, value, error);
}

// `args` is taken by value, so by-reference values that the module sends back are lost. `*result`
// is written only on success and is left as it was on failure.
bool ModuleList::Call(std::int32_t index, const std::string& name, std::vector<ModuleValue> args,
                      ModuleValue* result) {
    ModuleObject* object = at(index);
    ModuleError error;
    ModuleValue value;
    bool ok = object != nullptr && object->call(name, args, value, error);
    if (ok && result) *result = value;
    return ok;
}

// A slot with no object gives error 462, the same number as a module that has gone, so callers
// handle both cases alike.
bool ModuleList::CallByRef(std::int32_t index, const std::string& name,
                           std::vector<ModuleValue>& args, ModuleValue& result,
                           ModuleError& error) {
    ModuleObject* object = at(index);
    if (object == nullptr) {
        error = {kErrorModuleGone, "No module is open at index " + std::to_string(index)};
        return false;
    }
    return object->call(name, args, result, error);
}

// A live module whose "name" is not a string still counts as alive, but it yields an empty class
// name that matches none of the class constants.
std::optional<std::string> ModuleList::LiveClassOf(std::int32_t index) const {
    if (index < 1 || index > upperBound()) return std::nullopt;
    ModuleObject* object = at(index);
    ModuleValue name, objectIndex;
    ModuleError error;
    // The same two reads as ModuleResponds: the name read is kept.
    if (object == nullptr || !object->get("name", name, error) ||
        !object->get("ObjectIndex", objectIndex, error))
        return std::nullopt;
    return name.is_string() ? CleanText(name.get<std::string>()) : std::string();
}

// The slot is released even when the module did not answer "ShutDown", so a hung module is still
// dropped. The index stays in the list as a null slot and is not reused before ShutDownModules.
void ModuleList::CloseModule(std::int32_t index) {
    if (ModuleResponds(at(index))) Call(index, "ShutDown");
    if (index >= 0 && index <= upperBound()) entries[static_cast<size_t>(index)].reset();
}

// Slot 0 is visited too. Afterwards the list shrinks back to its single null slot, so the next
// module started gets index 1 again, and the remembered views are forgotten because their indices
// no longer mean anything.
void ModuleList::ShutDownModules() {
    for (std::int32_t i = 0; i <= upperBound(); ++i) {
        if (ModuleResponds(at(i))) Call(i, "ShutDown");
        entries[static_cast<size_t>(i)].reset();
    }
    entries.assign(1, nullptr);
    views_.clear();
}

// ModuleCommandMessage acts only while "ObjectMessage" holds the posted code. With the guard
// (1000) set during Organize, and 0 set afterwards, a command the module posts from inside
// Organize no longer matches and is dropped.
void ModuleList::OrganizeModule(std::int32_t index) {
    if (!ModuleResponds(at(index))) return;
    // The guard tells the module that the main module asked, so it posts nothing back.
    Set(index, "ObjectMessage", kOrganizeGuard);
    Call(index, "Organize");
    Set(index, "ObjectMessage", 0);
}

// Only these six classes are reorganised. Horn, Wall, Doda, Prob and Ball modules, and the sender
// itself, are skipped.
void ModuleList::OrganizeOtherModules(std::int32_t index) {
    static const char* const kOrganized[] = {kRaysClass, kEyesClass, kMapsClass,
                                             kImExClass, kRoomClass, kVisionClass};
    for (std::int32_t i = 1; i <= upperBound(); ++i) {
        if (i == index) continue;
        const auto name = LiveClassOf(i);
        if (name && std::any_of(std::begin(kOrganized), std::end(kOrganized),
                                [&](const char* c) { return *name == c; }))
            OrganizeModule(i);
    }
}

void ModuleList::UpdateModuleFonts() {
    for (std::int32_t i = 1; i <= upperBound(); ++i)
        if (ModuleResponds(at(i))) Call(i, "UpdateFont");
}

// The path and file are set before "PathFileUpdated" so that the module reads the new values when
// it is told. Set failures are not checked, and the call goes out anyway.
void ModuleList::SetModulePathFile(std::int32_t index, const std::string& path,
                                   const std::string& file) {
    if (!IsModuleAlive(index)) return;
    Set(index, "CurrentPath", path);
    Set(index, "CurrentFile", file);
    Call(index, "PathFileUpdated");
}

// Kind 0 reaches every class named below. Kind 1 reaches the six viewing classes, kind 2 reaches
// Horn and Ball, and kind 3 reaches Wall. Doda, Prob and unknown classes are never told. For
// example, kind 2 with a live Wall_Class module leaves `told` false.
void ModuleList::BroadcastPathFile(const std::string& path, const std::string& file,
                                   std::int16_t kind) {
    for (std::int32_t i = 1; i <= upperBound(); ++i) {
        const auto live = LiveClassOf(i);
        if (!live) continue;
        const std::string& name = *live;
        bool told = false;
        if (name == kImExClass || name == kRoomClass || name == kMapsClass || name == kEyesClass ||
            name == kVisionClass || name == kRaysClass)
            told = kind == 0 || kind == 1;
        else if (name == kHornClass || name == kBallClass)
            told = kind == 0 || kind == 2;
        else if (name == kWallClass)
            told = kind == 0 || kind == 3;
        if (told) SetModulePathFile(i, path, file);
    }
}

// The module's answer becomes the next step only if it is an integer. With step 3, an answer of 4
// gives 4. A failed call or a non-integer answer gives 3 back, so the next module takes the same
// step.
std::int32_t ModuleList::CascadeModule(std::int32_t index, std::int32_t step,
                                       const CascadeFrame& frame) {
    // The frame follows the step: a module that knows only the step still cascades.
    ModuleValue next;
    if (Call(index, "Cascade", {step, frame.left, frame.top, frame.offset}, &next) &&
        next.is_number_integer())
        return next.get<std::int32_t>();
    return step;
}

// The main module's forms take steps from 0 first. The counter then passes through the responding
// modules in index order.
void ModuleList::CascadeModules() {
    std::int32_t counter = owner_.cascadeForms(0);
    const CascadeFrame frame = owner_.cascadeFrame();
    for (std::int32_t i = 1; i <= upperBound(); ++i)
        if (ModuleResponds(at(i))) counter = CascadeModule(i, counter, frame);
}

// For example, with n = 5 and modules 2 and 4 responding, the step is 1 + 2 = 3.
void ModuleList::PlaceModule(std::int32_t n) {
    // The main window is step 0 and each module before this one takes a step.
    std::int32_t step = 1;
    for (std::int32_t i = 1; i < n; ++i)
        if (ModuleResponds(at(i))) ++step;
    CascadeModule(n, step, owner_.cascadeFrame());
}

// Returns true even when "Activate" itself failed. A module reporting process id 0 is not brought
// forward.
bool ModuleList::ActivateModule(std::int32_t index) {
    if (!IsModuleAlive(index)) return false;
    Call(index, "Activate");
    if (const std::int64_t process = at(index)->processId(); process > 0)
        owner_.forceForeground(process);
    return true;
}

// Only positive indices are recorded. A failure result (0, or kNoModule, which is negative) passes
// through unchanged and stores nothing.
std::int32_t ModuleList::Remember(std::int32_t n, std::string view) {
    if (n > 0) views_[n] = std::move(view);
    return n;
}

// The map is ordered by index, so the lowest matching index is tried first. An entry whose module
// has ended fails ActivateModule, the search moves on, and the entry stays in the map.
std::int32_t ModuleList::ActivateOpenView(const std::string& view) {
    for (const auto& [index, shown] : views_)
        if (shown == view && ActivateModule(index)) return index;
    return 0;
}

// With caption "Lecture Hall" and class "Room_Class" the label is "Lecture Hall (Room_Class)". A
// caption "Room_Class 2" is used as it stands.
std::string OpenModule::label() const {
    if (caption.empty()) return className;
    if (caption.find(className) != std::string::npos) return caption;
    return caption + " (" + className + ")";
}

std::vector<OpenModule> ModuleList::OpenModules() const {
    std::vector<OpenModule> open;
    for (std::int32_t i = 1; i <= upperBound(); ++i) {
        const auto name = LiveClassOf(i);
        if (!name) continue;
        // "Caption" is optional: a module without it is listed by its class.
        ModuleValue caption;
        open.push_back({i, *name,
                        Get(i, "Caption", caption) && caption.is_string()
                            ? CleanText(caption.get<std::string>())
                            : std::string()});
    }
    return open;
}

// ModuleTypeNumber 0 to 3 selects the class here and, at the same position, the menu command in
// TryStartModule. Any other value does nothing.
void ModuleList::ActivateModuleOfType(std::int32_t start) {
    static const char* const kTypes[] = {kRoomClass, kEyesClass, kMapsClass, kRaysClass};
    if (ModuleTypeNumber < 0 || ModuleTypeNumber > 3) return;
    const std::string wanted = kTypes[ModuleTypeNumber];
    const std::int32_t n = upperBound();
    for (std::int32_t i = 0; i < n; ++i) {
        // From just after the sender, wrapping round to the start.
        const std::int32_t index = ((start + i) % n + n) % n + 1;
        if (LiveClassOf(index) == wanted) {
            ActivateModule(index);
            return;
        }
    }
    // No live module of that type was found, so one is started through its menu command, which the
    // owner runs only when the item is enabled and visible.
    TryStartModule(ModuleTypeNumber);
}

// The sender is not told of its own update. Every other live module gets "ShareUpdate" with the
// code and parameter.
void ModuleList::RelayShareUpdate(std::int32_t code, std::int32_t parameter, std::int32_t sender) {
    for (std::int32_t i = 1; i <= upperBound(); ++i)
        if (i != sender && IsModuleAlive(i)) Call(i, "ShareUpdate", {code, parameter});
}

void ModuleList::TryStartModule(std::int32_t type) {
    static const char* const kCommands[] = {"Room_EditRoom", "Room_LookRoom", "Calc_Mapping",
                                            "Ray_x"};
    if (type >= 0 && type <= 3) owner_.runMenuCommand(kCommands[type]);
}

// ---------------------------------------------------------------- commands

void ModuleList::DeliverPosted() {
    // Inside a request's wait the command would run in the middle of another;
    // the host wakes its owner again once the request has returned.
    if (delivering_ || host_.holdPosted()) return;
    // The flag keeps a nested call, made by a module call while a command is being handled, from
    // taking the next command early. Commands are therefore handled one at a time, in the order
    // they arrived.
    delivering_ = true;
    while (auto posted = host_.nextPosted()) ModuleCommandMessage(posted->lParam, posted->wParam);
    delivering_ = false;
}

// lParam = MakeLong(code, index). For example, 0x00070004 gives idx 7 and code 4. A posted command
// is only a hint; the module's "ObjectMessage" must confirm it.
void ModuleList::ModuleCommandMessage(std::int32_t lParam, std::int32_t wParam) {
    const std::int32_t idx = HiWord(lParam), code = LoWord(lParam);
    auto holdsCode = [&] {
        ModuleValue message;
        return IsModuleAlive(idx) && Get(idx, "ObjectMessage", message) &&
               message.is_number_integer() && message.get<std::int32_t>() == code;
    };
    if (!holdsCode()) return;  // gone, or a stale or duplicated message
    HandleModuleCommand(code, wParam, idx);
    // The code is cleared only if the module still holds that same code, so a new code the module
    // set during handling survives for its own message.
    if (holdsCode()) Set(idx, "ObjectMessage", 0);
}

// Horn and Wall modules never trigger a project reread. ProjectReread is set only after the reread
// has been asked for.
void ModuleList::RereadForModule(std::int32_t idx) {
    const auto name = LiveClassOf(idx);
    if (!name || *name == kHornClass || *name == kWallClass) return;
    owner_.rereadProject();
    ProjectReread = true;
}

void ModuleList::SaveAfterModule(std::int32_t idx) {
    const auto name = LiveClassOf(idx);
    if (!name || *name == kHornClass || *name == kWallClass) return;
    owner_.saveProject();
}

// The code is acted on only for ReturnCommand 3 to 5. The project to open comes from the
// Import/Export module's save target, or is the current project for Horn and Wall. It is opened
// only if its ".frd" file exists.
void ModuleList::AfterModuleSaved(std::int32_t idx) {
    if (ReturnCommand < 3 || ReturnCommand > 5) return;
    const auto live = LiveClassOf(idx);
    if (!live) return;
    const std::string name = *live;
    std::string path, file;
    if (name == kImExClass) {
        ModuleValue v;
        if (Get(idx, "SaveToPath", v) && v.is_string())
            path = WithSlash(Trim(v.get<std::string>()));
        if (Get(idx, "SaveToFile", v) && v.is_string()) file = Trim(v.get<std::string>());
        // Only the base name of the saved file is kept; the folder comes from SaveToPath.
        file = BaseNameOf(file);
    } else if (name == kHornClass || name == kWallClass) {
        path = project_.ProjectPath;
        file = project_.ProjectFile;
    } else {
        return;
    }
    if (file.empty() || !FileExists(path + file + ".frd")) return;
    // The value is kept in a local before shut-down and opening, so the choice below uses
    // ReturnCommand as it was when this began.
    const std::int32_t returned = ReturnCommand;
    // This releases every module, the sender included, so `idx` is no longer valid; `name` is a
    // copy and stays usable.
    ShutDownModules();
    owner_.openProject(path, file);
    // Code 3 reopens nothing. Code 4 asks the user first. Code 5 reopens the Import/Export window
    // without asking.
    if (name != kImExClass || returned == 3) return;
    if (returned == 4 && !YesOrNoShow(ui_, "Import/Export", "Reopen Import/Export Window")) return;
    // Only a positive index is a new module. A failure result shows nothing.
    std::int32_t n = OleImExInit();
    if (n > 0) {
        Call(n, "Organize");
        Call(n, "Show");
        PlaceModule(n);
    }
}

// closeSender releases the slot only for a live sender. changedData reorganises the other viewing
// modules only when at least two modules are live, then rereads the project.
void ModuleList::HandleModuleCommand(std::int32_t code, std::int32_t wParam, std::int32_t idx) {
    auto closeSender = [&] {
        if (!IsModuleAlive(idx)) return;
        Call(idx, "ShutDown");
        entries[static_cast<size_t>(idx)].reset();
    };
    auto changedData = [&] {
        if (CountLiveModules() >= 2 && IsModuleAlive(idx)) OrganizeOtherModules(idx);
        RereadForModule(idx);
    };
    switch (code) {
        case 1:
            closeSender();
            break;
        case 2:
            changedData();
            break;
        case 3:
            OrganizeModule(idx);
            break;
        // changedData runs before closeSender because RereadForModule needs the sender alive to
        // read its class. In the reverse order no reread would happen.
        case 4:
            changedData();
            closeSender();
            break;
        case 5:
            // The parameter is stored first because AfterModuleSaved reads it from ReturnCommand.
            ReturnCommand = wParam;
            AfterModuleSaved(idx);
            break;
        case 15:
            changedData();
            SaveAfterModule(idx);
            break;
        case 19:
            ModuleTypeNumber = wParam;
            ActivateModuleOfType(idx);
            break;
        default:
            // Codes 6–14 and 16–18 are share updates passed on to the other modules. Any other
            // unhandled code is ignored.
            if ((code >= 6 && code <= 14) || (code >= 16 && code <= 18))
                RelayShareUpdate(code, wParam, idx);
            break;
    }
}

}  // namespace orva
