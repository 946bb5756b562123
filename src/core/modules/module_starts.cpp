// Starting modules: each class gets its properties in a fixed order, then
// Organize and Show where it takes them; the guarded starts of the menu
// commands check the project first.
#include "data/book_files.h"
#include "data/item_names.h"
#include "data/kinds.h"
#include "modules/module_list.h"
#include "report/messages.h"
#include "text/text.h"

namespace orva {

// Asks the host for the class, records the result in entries even when it is null, and returns
// upperBound() as the index that every following Put and Invoke of the same start uses. A null
// object becomes StartFailed with the host's error.
std::int32_t ModuleList::Create(const char* className) {
    ModuleError error;
    std::shared_ptr<ModuleObject> object = host_.create(className, error);
    // The slot is taken even when creation failed: indices only grow.
    entries.push_back(object);
    if (!object) throw StartFailed{error};
    return upperBound();
}

void ModuleList::Put(std::int32_t n, const std::string& name, const ModuleValue& value) {
    ModuleObject* object = at(n);
    // The preset error covers an empty slot at n; a failing set receives the same error and may
    // fill in its own reason. Either way StartFailed is thrown, and the calling start continues in
    // its catch block.
    ModuleError error{kErrorModuleGone, "The module is gone"};
    if (object == nullptr || !object->set(name, value, error)) throw StartFailed{error};
}

// The args are taken by value because call receives a non-const vector. The result is returned
// only when call succeeds.
ModuleValue ModuleList::Invoke(std::int32_t n, const std::string& name,
                               std::vector<ModuleValue> args) {
    ModuleObject* object = at(n);
    ModuleError error{kErrorModuleGone, "The module is gone"};
    ModuleValue result;
    if (object == nullptr || !object->call(name, args, result, error)) throw StartFailed{error};
    return result;
}

std::string ModuleList::ProjectFileName() const {
    // The base name of the work file, cut to at most 255 characters.
    return BaseNameOf(project_.WorkFile).substr(0, 255);
}

std::string ModuleList::ProjectFolder() const {
    return WithSlash(project_.WorkPath);
}

// Reports the error under the title and returns `result` unchanged, so a catch block can report
// and return in one statement.
std::int32_t ModuleList::Failed(const StartFailed& f, const char* title, std::int32_t result,
                                bool finishBusy) {
    ReportError(ui_, busy_, title, f.error.number, f.error.description, finishBusy);
    return result;
}

namespace {

// Runs `start`, reporting a failure under `title`; `busy` brackets the start
// with the suite's busy marking (also after the error report).
template <class Start>
std::int32_t Guarded(ModuleOwner& owner, bool busy, Start&& start) {
    // endBusy runs only when start returns normally. Each start catches its own StartFailed, so
    // the busy marking is ended after the error report too.
    if (busy) owner.beginBusy();
    std::int32_t n = start();
    if (busy) owner.endBusy();
    return n;
}

}  // namespace

// This start is not wrapped in Guarded, yet it reports failures with finishBusy true. When the
// memory check after creation fails, it returns 0, not kNoModule.
std::int32_t ModuleList::OleRoomInit(std::int16_t mode) {
    try {
        std::int32_t n = Create(kRoomClass);
        if (!owner_.memoryCheck()) return 0;  // the new object stays unset
        Put(n, "ObjectAppID", owner_.channelId());
        Put(n, "EditFlags", kEditFlagsAll);
        Put(n, "CurrentTitle", owner_.mainCaption());
        Put(n, "CurrentFile", ProjectFileName());
        Put(n, "CurrentPath", ProjectFolder());
        Put(n, "CurrentMode", mode);
        Put(n, "ObjectParent", owner_.windowHandle());
        Put(n, "ObjectIndex", n);
        // Organize runs only after every property is in, Show after Organize, and PlaceModule once
        // the module has shown.
        Invoke(n, "Organize");
        Invoke(n, "Show");
        PlaceModule(n);
        return n;
    } catch (const StartFailed& f) {
        return Failed(f, "OleRoomInit", kNoModule, true);
    }
}

// Beyond the room properties, this start sets ModuleMode to 0 and, after Show, asks the module for
// its main window.
std::int32_t ModuleList::OleMapsInit(std::int16_t mode) {
    return Guarded(owner_, true, [&] {
        try {
            std::int32_t n = Create(kMapsClass);
            Put(n, "ObjectAppID", owner_.channelId());
            Put(n, "EditFlags", kEditFlagsAll);
            Put(n, "CurrentTitle", owner_.mainCaption());
            Put(n, "CurrentFile", ProjectFileName());
            Put(n, "CurrentPath", ProjectFolder());
            Put(n, "CurrentMode", mode);
            Put(n, "ModuleMode", 0);
            Put(n, "ObjectParent", owner_.windowHandle());
            Put(n, "ObjectIndex", n);
            Invoke(n, "Organize");
            Invoke(n, "Show");
            ModuleValue window = Invoke(n, "GetMainWindow");
            // Only an integer answer is handed to forceForeground; any other result is ignored
            // without failing the start.
            if (window.is_number_integer()) owner_.forceForeground(window.get<std::int64_t>());
            PlaceModule(n);
            return n;
        } catch (const StartFailed& f) {
            return Failed(f, "Open Orva Maps", kNoModule, false);
        }
    });
}

namespace {
std::string WithLeadingBackslash(const std::string& title) {
    // A backslash is added only when it is absent, so an empty title becomes a single backslash.
    return !title.empty() && title[0] == '\\' ? title : "\\" + title;
}
std::string WithTrailingBackslash(const std::string& title) {
    return !title.empty() && title.back() == '\\' ? title : title + "\\";
}
}  // namespace

// Shared by Vision and Rays: it sets no EditFlags or CurrentMode, and the title comes from the
// caller. errorTitle and finishBusy shape only the failure report.
std::int32_t ModuleList::OleViewInit(const char* className, const std::string& title,
                                     const char* errorTitle, bool finishBusy) {
    return Guarded(owner_, true, [&] {
        try {
            std::int32_t n = Create(className);
            Put(n, "ObjectAppID", owner_.channelId());
            Put(n, "CurrentTitle", title);
            Put(n, "CurrentFile", ProjectFileName());
            Put(n, "CurrentPath", ProjectFolder());
            Put(n, "ObjectParent", owner_.windowHandle());
            Put(n, "ObjectIndex", n);
            Invoke(n, "Organize");
            Invoke(n, "Show");
            PlaceModule(n);
            return n;
        } catch (const StartFailed& f) {
            return Failed(f, errorTitle, kNoModule, finishBusy);
        }
    });
}

std::int32_t ModuleList::OleVisiInit() {
    return OleViewInit(kVisionClass, owner_.mainCaption(), "Open Orva Vision", false);
}

std::int32_t ModuleList::OleRaysInit() {
    // Rays receives the caption with a leading backslash and reports with finishBusy true, while
    // Vision receives the plain caption and reports with false.
    return OleViewInit(kRaysClass, WithLeadingBackslash(owner_.mainCaption()), "OleRaysInit", true);
}

namespace {
// A base module's entry: its name and the folder of its base files.
void EntryOf(const ProjectData& data, int kind, ItemId entry, std::string& name,
             std::string& folder) {
    // The book path lookup reports into a QuietReport that is local to this function.
    QuietReport quiet;
    name = ITEM_Label_ID(data, 0, kind, entry);
    folder = WithSlash(ITEM_BookPath(data, quiet, 0, kind, entry));
}
}  // namespace

// The Horn and Wall starts take CurrentFile and CurrentPath from the base entry instead of the
// project, and return 0 on failure.
std::int32_t ModuleList::OleBaseInit(const char* className, int bookKind, const char* title,
                                     std::int16_t mode, ItemId entry) {
    try {
        std::int32_t n = Create(className);
        std::string name, folder;
        EntryOf(data_, bookKind, entry, name, folder);
        Put(n, "ObjectAppID", owner_.channelId());
        Put(n, "CurrentTitle", owner_.mainCaption());
        Put(n, "CurrentFile", name);
        Put(n, "CurrentPath", folder);
        Put(n, "CurrentMode", mode);
        Put(n, "ObjectParent", owner_.windowHandle());
        Put(n, "ObjectIndex", n);
        Invoke(n, "Organize");
        Invoke(n, "Show");
        PlaceModule(n);
        return n;
    } catch (const StartFailed& f) {
        // These starts mark nothing busy, yet end the marking after the report.
        Failed(f, title, 0, false);
        owner_.endBusy();
        return 0;
    }
}

std::int32_t ModuleList::OleHornInit(std::int16_t mode, ItemId entry) {
    return OleBaseInit(kHornClass, kKindHornBook, "Open Orva Horn", mode, entry);
}

std::int32_t ModuleList::OleWallInit(std::int16_t mode, ItemId entry) {
    return OleBaseInit(kWallClass, kKindWallBook, "Open Orva Wall", mode, entry);
}

std::int32_t ModuleList::OleDodaInit(std::int16_t mode, const std::string& path,
                                     const std::string& file) {
    // path and file reach the module only as arguments of a transmit call; CurrentFile and
    // CurrentPath are never set here.
    return Guarded(owner_, true, [&] {
        try {
            std::int32_t n = Create(kDodaClass);
            Put(n, "ObjectAppID", owner_.channelId());
            Put(n, "CurrentTitle", WithLeadingBackslash(owner_.mainCaption()));
            Put(n, "ObjectParent", owner_.windowHandle());
            Put(n, "ObjectIndex", n);
            // Mode 1 sends an RSP file and mode 2 a BIR file. Mode 4 skips Show, and every other
            // mode only shows.
            if (mode == 1) Invoke(n, "TransmitRSPFile", {path, file});
            if (mode == 2) Invoke(n, "TransmitBIRFile", {path, file});
            if (mode != 4) Invoke(n, "Show");
            PlaceModule(n);
            return n;
        } catch (const StartFailed& f) {
            return Failed(f, "OleDodaInit", 0, true);
        }
    });
}

std::int32_t ModuleList::OleImExInit() {
    try {
        // Not wrapped in Guarded, and it neither organises nor shows the module here.
        std::int32_t n = Create(kImExClass);
        Put(n, "ObjectAppID", owner_.channelId());
        Put(n, "CurrentFile", ProjectFileName());
        Put(n, "CurrentPath", ProjectFolder());
        Put(n, "ObjectParent", owner_.windowHandle());
        Put(n, "ObjectIndex", n);
        // The caller organises and shows it, and places it when it shows a
        // window; a job done without one needs no place.
        return n;
    } catch (const StartFailed& f) {
        return Failed(f, "OleImExInit", 0, true);
    }
}

std::int32_t ModuleList::OleEyesInit(std::int16_t viewKind, ItemId item) {
    return Guarded(owner_, true, [&] {
        try {
            std::int32_t n = Create(kEyesClass);
            Put(n, "ObjectAppID", owner_.channelId());
            Put(n, "CurrentTitle", owner_.mainCaption());
            Put(n, "CurrentFile", ProjectFileName());
            Put(n, "CurrentPath", ProjectFolder());
            Put(n, "ObjectParent", owner_.windowHandle());
            Put(n, "ObjectIndex", n);
            // StartUp comes before the view properties, and Update then Show end both branches; no
            // Organize is called.
            Invoke(n, "StartUp");
            // Only these three item kinds get an item view with its scope angle. Every other kind
            // gets a zoomed view whatever item is given.
            if (viewKind == kKindLoudspeaker || viewKind == kKindSeat ||
                viewKind == kKindIrEmitter) {
                Put(n, "ViewFile", viewKind);
                Put(n, "ViewItem", item);
                Put(n, "ViewScopeAngleWin", 45);
                Put(n, "ViewFlags", 524288);
            } else {
                Put(n, "ViewZoom", 1.08);
                Put(n, "ViewFlags", 528384);
            }
            Invoke(n, "Update");
            Invoke(n, "Show");
            PlaceModule(n);
            return n;
        } catch (const StartFailed& f) {
            return Failed(f, "Open Orva Eyes", kNoModule, false);
        }
    });
}

std::int32_t ModuleList::OleProbeInit(std::int16_t mode, const std::string& path,
                                      const std::string& file) {
    return Guarded(owner_, true, [&] {
        try {
            std::int32_t n = Create(kProbClass);
            Put(n, "ObjectAppID", owner_.channelId());
            Put(n, "CurrentTitle", WithTrailingBackslash(owner_.mainCaption()));
            Put(n, "ObjectParent", owner_.windowHandle());
            Put(n, "ObjectIndex", n);
            // Mode 0 enables post-processing and sets no file; every other mode hands over the
            // file and path instead.
            if (mode == 0) {
                Put(n, "EnablePostProcessing", true);
            } else {
                Put(n, "CurrentFile", file);
                Put(n, "CurrentPath", path);
            }
            Invoke(n, "Organize");
            // Mode 2 runs the impact file and mode 1 the ORVA file with two zero arguments. Show
            // follows in every mode, and failure returns 0.
            if (mode == 2) Invoke(n, "RunImpactFile");
            if (mode == 1) Invoke(n, "RunORVAFile", {0, 0});
            Invoke(n, "Show");
            PlaceModule(n);
            return n;
        } catch (const StartFailed& f) {
            return Failed(f, "Open Orva Probe", 0, false);
        }
    });
}

// ---------------------------------------------------------------- guarded starts

namespace {
bool HasRoom(const ProjectData& data) {
    // A project counts as loaded only when set 0 has at least two rooms, so a single room is
    // treated like none.
    return data.set(0).rooms.size() >= 2;
}
}  // namespace

// The load check comes first, so at most one message is shown, and a caller that gets false has
// nothing more to report.
bool ModuleList::RequireCheckedProject() {
    if (!HasRoom(data_)) {
        InformationShow(ui_, owner_.mainCaption(), "Please load project first!");
        return false;
    }
    if (!owner_.dataChecked()) {
        InformationShow(ui_, owner_.mainCaption(), "Please check data first!");
        return false;
    }
    return true;
}

std::int32_t ModuleList::ShowModule_Room(std::int16_t mode) {
    // The order matters. A missing project refuses before an already open room module would be
    // activated, an open ImEx blocks the start, and the memory check is asked last.
    if (!HasRoom(data_)) {
        InformationShow(ui_, owner_.mainCaption(), "Please load project first!");
        return kNoModule;
    }
    if (std::int32_t open = pblRoomModule(); open != 0) {
        InformationShow(ui_, owner_.mainCaption(), "Project Data already open!");
        ActivateModule(open);
        return open;
    }
    if (pblImExModule() != 0) {
        InformationShow(ui_, owner_.mainCaption(), "Please close Import/Export first!");
        return kNoModule;
    }
    if (!owner_.memoryCheck()) return kNoModule;
    std::int32_t n = OleRoomInit(mode);
    // Any index not above zero is a failed start, so RoomModuleIndex keeps its former value.
    if (n <= 0) return kNoModule;
    RoomModuleIndex = n;
    return n;
}

std::int32_t ModuleList::ShowModule_ImEx() {
    // An ImEx that is already open is returned with no message and no activation, unlike the room
    // module. The two refuse to start while the other is open.
    if (std::int32_t open = pblImExModule(); open != 0) return open;
    if (pblRoomModule() != 0) {
        InformationShow(ui_, owner_.mainCaption(), "Please close Project Data first!");
        return kNoModule;
    }
    if (!owner_.memoryCheck()) return kNoModule;
    std::int32_t n = OleImExInit();
    if (n <= 0) return kNoModule;
    ImExModuleIndex = n;
    return n;
}

std::int32_t ModuleList::ShowModule_Maps() {
    // An open view of the class is activated and returned before any project check.
    if (std::int32_t open = ActivateOpenView(kMapsClass)) return open;
    if (!RequireCheckedProject()) return kNoModule;
    // Audience areas use the same threshold as rooms: set 0 needs at least two entries.
    if (data_.set(0).areas.size() < 2) {
        InformationShow(ui_, owner_.mainCaption(),
                        "Please add Audience Areas to the project first!");
        return kNoModule;
    }
    if (!owner_.memoryCheck()) return kNoModule;
    // Remember gets the start's result under the class name; -1 is the mode passed to the Maps
    // start.
    return Remember(OleMapsInit(-1), kMapsClass);
}

std::int32_t ModuleList::ShowModule_Visi() {
    if (std::int32_t open = ActivateOpenView(kVisionClass)) return open;
    if (!RequireCheckedProject() || !owner_.memoryCheck()) return kNoModule;
    return Remember(OleVisiInit(), kVisionClass);
}

std::int32_t ModuleList::ShowModule_Rays() {
    if (std::int32_t open = ActivateOpenView(kRaysClass)) return open;
    if (!RequireCheckedProject() || !owner_.memoryCheck()) return kNoModule;
    return Remember(OleRaysInit(), kRaysClass);
}

std::int32_t ModuleList::ShowModule_Eyes(std::int16_t viewKind, ItemId item) {
    // Views from different items are different windows; the room view is one.
    const bool fromItem =
        viewKind == kKindLoudspeaker || viewKind == kKindSeat || viewKind == kKindIrEmitter;
    // For an item view, the key appends the kind and the item, for example the class name followed
    // by " 5 17", so each item has its own window while all room views share the bare class name.
    const std::string view = fromItem ? std::string(kEyesClass) + " " + std::to_string(viewKind) +
                                            " " + std::to_string(item)
                                      : std::string(kEyesClass);
    if (std::int32_t open = ActivateOpenView(view)) return open;
    if (!RequireCheckedProject() || !owner_.memoryCheck()) return kNoModule;
    return Remember(OleEyesInit(viewKind, item), view);
}

std::int32_t ModuleList::ShowModule_Probe() {
    if (std::int32_t open = ActivateOpenView(kProbClass)) return open;
    // The probe needs no loaded or checked project, and a memory failure returns 0 here rather
    // than kNoModule.
    if (!owner_.memoryCheck()) return 0;
    return Remember(OleProbeInit(0, "", ""), kProbClass);
}

// ---------------------------------------------------------------- running modules

void ModuleList::Edit_Check_Click() {
    // The room module that is open does the check; otherwise one is started.
    std::int32_t open = pblRoomModule();
    std::int32_t n = open != 0 ? open : ShowModule_Room(-1);
    // ShowModule_Room may refuse and return kNoModule, so CheckData goes only to an index above
    // zero.
    if (n > 0) Call(n, "CheckData");
    // Only a module that was already open is activated here; a freshly started one was placed by
    // its start.
    if (open != 0) ActivateModule(open);
}

void ModuleList::EditPage(std::int16_t kind, std::int32_t page, std::int16_t mode) {
    std::int32_t open = pblRoomModule();
    std::int32_t n = open != 0 ? open : ShowModule_Room(-1);
    // The kind, page and mode are passed as the three arguments of the EditPage call.
    if (n > 0) Call(n, "EditPage", {kind, page, mode});
    if (open != 0) ActivateModule(open);
}

void ModuleList::Calc_Aural_Click() {
    // A stored index counts only while its module is alive; a dead one is replaced by a fresh
    // start with mode 0.
    const bool open = AuralModuleIndex != 0 && IsModuleAlive(AuralModuleIndex);
    if (!open) {
        if (!owner_.memoryCheck()) return;
        AuralModuleIndex = OleDodaInit(0, "", "");
    }
    // OleDodaInit returns 0 on failure, which skips Show. A fresh start in mode 0 has already
    // shown once and is shown again here.
    if (AuralModuleIndex > 0) Call(AuralModuleIndex, "Show");
    if (open) ActivateModule(AuralModuleIndex);
}

void ModuleList::Calc_AuralFilter_Click() {
    const bool open = AuralModuleIndex != 0 && IsModuleAlive(AuralModuleIndex);
    if (!open) {
        if (!owner_.memoryCheck()) return;
        AuralModuleIndex = OleDodaInit(0, "", "");
    }
    if (AuralModuleIndex > 0) Call(AuralModuleIndex, "AuralizeFilter");
    if (open) ActivateModule(AuralModuleIndex);
}

void ModuleList::OpenAuralFile(std::int16_t mode, const std::string& path,
                               const std::string& file) {
    // A missing or dead aural module is started with the file, and the mode picks the transmit
    // call inside OleDodaInit; a failed start leaves AuralModuleIndex unchanged.
    if (AuralModuleIndex == 0 || !IsModuleAlive(AuralModuleIndex)) {
        std::int32_t n = OleDodaInit(mode, path, file);
        if (n > 0) AuralModuleIndex = n;
        return;
    }
    // Here every mode other than 2 sends an RSP file, whereas OleDodaInit transmits only for modes
    // 1 and 2.
    Call(AuralModuleIndex, mode == 2 ? "TransmitBIRFile" : "TransmitRSPFile", {path, file});
    Call(AuralModuleIndex, "Show");
    ActivateModule(AuralModuleIndex);
}

}  // namespace orva
