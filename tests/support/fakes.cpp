/*
 * Test doubles for the program's ports: a scripted UI that answers dialogs from a queue of
 * expected steps and records everything it shows, map-backed registry and settings, a recording
 * launcher, a fixed clock, in-memory main, temp-path and picture views, a temporary folder that
 * deletes itself, and a runner that runs a job on a worker thread while ticking the caller.
 * Mismatches are reported with gtest's ADD_FAILURE, so a test keeps running and collects every
 * failure. A test queues its ScriptedUi expect steps before the code under test opens those
 * dialogs, and in the order they will appear.
 */
#include "fakes.h"

#include <dirent.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include <memory>

#include "app/main_menu.h"
#include "app/settings.h"
#include "platform/files.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva::testing {

// A step still queued at destruction was expected but never asked for, so it fails the test.
ScriptedUi::~ScriptedUi() {
    for (const auto& step : script_)
        ADD_FAILURE() << "scripted " << step.kind << " \"" << step.textPart << "\" never came";
}

ScriptedUi& ScriptedUi::expectQuestion(std::string textPart, MsgAnswer answer) {
    // Each expect call appends one Step holding the kind, the text to match, the message answer, a
    // text answer and a font.
    script_.push_back({"message", std::move(textPart), answer, std::nullopt, std::nullopt});
    return *this;
}
ScriptedUi& ScriptedUi::expectInput(std::string textPart, std::optional<std::string> answer) {
    // A nullopt answer makes inputBox return nullopt.
    script_.push_back({"input", std::move(textPart), MsgAnswer::Ok, std::move(answer), {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectOpenFile(std::optional<std::string> path) {
    // File, folder, font and welcome steps carry no text to match, so they match any prompt.
    script_.push_back({"open", "", MsgAnswer::Ok, std::move(path), {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectSaveFile(std::optional<std::string> path) {
    script_.push_back({"save", "", MsgAnswer::Ok, std::move(path), {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectFolder(std::optional<std::string> folder) {
    script_.push_back({"folder", "", MsgAnswer::Ok, std::move(folder), {}});
    return *this;
}
ScriptedUi& ScriptedUi::expectFont(std::optional<FontSpec> font) {
    script_.push_back({"font", "", MsgAnswer::Ok, std::nullopt, std::move(font)});
    return *this;
}
ScriptedUi& ScriptedUi::expectWelcome(std::string userName) {
    // The welcome name travels in the step's text field.
    script_.push_back({"welcome", "", MsgAnswer::Ok, std::move(userName), {}});
    return *this;
}

ScriptedUi& ScriptedUi::expectChoice(std::string titlePart, std::optional<int> index) {
    // The index travels as the step's text.
    std::optional<std::string> answer;
    // A nullopt index leaves the text empty, so chooseItem then returns nullopt.
    if (index) answer = std::to_string(*index);
    script_.push_back({"choice", std::move(titlePart), MsgAnswer::Ok, std::move(answer), {}});
    return *this;
}

std::optional<int> ScriptedUi::chooseItem(const std::string& title,
                                          const std::vector<std::string>& items) {
    std::string lines;
    // Each item is followed by a newline, e.g. {"a","b"} is recorded as "a\nb\n".
    for (const auto& item : items) lines += item + "\n";
    shown.push_back({"choice", title, lines});
    auto step = next("choice", title);
    // A missing step or one without an index gives nullopt; stoi turns the stored text back into
    // the index.
    if (!step || !step->text) return std::nullopt;
    return std::stoi(*step->text);
}

std::vector<std::string> ScriptedUi::texts() const {
    std::vector<std::string> r;
    for (const auto& s : shown) r.push_back(s.text);
    return r;
}

// Steps are used strictly in order: the front step must have the same kind and its textPart must
// occur in text, and an empty textPart matches anything. A mismatched step is not popped, so later
// calls are also checked against it.
std::optional<ScriptedUi::Step> ScriptedUi::next(const std::string& kind, const std::string& text) {
    if (script_.empty()) {
        ADD_FAILURE() << "unscripted " << kind << ": " << text;
        return std::nullopt;
    }
    Step step = script_.front();
    if (step.kind != kind || text.find(step.textPart) == std::string::npos) {
        ADD_FAILURE() << "expected " << step.kind << " \"" << step.textPart << "\", got " << kind
                      << ": " << text;
        return std::nullopt;
    }
    script_.pop_front();
    return step;
}

MsgAnswer ScriptedUi::messageBox(MsgIcon icon, MsgButtons buttons, const std::string& title,
                                 const std::string& text) {
    shown.push_back({"message", title, text, icon, buttons});
    // Boxes with only an OK button are recorded but need no scripted step.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    auto step = next("message", text);
    // An unscripted or mismatched question gets the refusing answer: No for a Yes/No box, Cancel
    // otherwise.
    if (!step) return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    return step->answer;
}

std::optional<std::string> ScriptedUi::inputBox(const std::string& title, const std::string& prompt,
                                                const std::string& defaultAnswer) {
    shown.push_back({"input", title, prompt});
    (void)defaultAnswer;
    auto step = next("input", prompt);
    return step ? step->text : std::nullopt;
}

bool ScriptedUi::fileDialog(const std::string& kind, FileDialogRequest& request) {
    // The record shows folder plus file name as its text and starts from the request's single
    // filter and description.
    Shown s{kind,
            request.title,
            request.folder + request.fileName,
            MsgIcon::None,
            MsgButtons::Ok,
            request.filter,
            request.description};
    // Several filters are joined with '|', e.g. "*.bmp" and "*.jpg" become "*.bmp|*.jpg";
    // filterIndex is copied only when there is at least one filter.
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        s.filter += (i ? "|" : "") + request.filters[i].pattern;
        s.description += (i ? "|" : "") + request.filters[i].description;
        s.filterIndex = request.filterIndex;
    }
    shown.push_back(s);
    auto step = next(kind, "");
    if (!step || !step->text) return false;
    // The scripted path is split back into the request's folder and file name.
    SplitPath(*step->text, request.folder, request.fileName);
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        // "*.bmp" matches a name that ends in ".bmp".
        const std::string& pattern = request.filters[i].pattern;
        // Comparison ignores case and the first matching filter wins; the index is 1-based, so a
        // match on the second filter gives 2, and with no match filterIndex keeps its value.
        if (pattern.size() > 1 && EndsWithNoCase(request.fileName, pattern.substr(1))) {
            request.filterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    return true;
}

bool ScriptedUi::openFile(FileDialogRequest& request) {
    return fileDialog("open", request);
}
bool ScriptedUi::saveFile(FileDialogRequest& request) {
    return fileDialog("save", request);
}

bool ScriptedUi::chooseFont(FontSpec& font) {
    // The current font name is recorded before the answer is applied.
    shown.push_back({"font", "", font.name});
    auto step = next("font", "");
    // When this returns false the caller's font is left unchanged.
    if (!step || !step->font) return false;
    font = *step->font;
    return true;
}

std::optional<std::string> ScriptedUi::selectFolder(const std::string& title,
                                                    const std::string& start) {
    shown.push_back({"folder", title, start});
    auto step = next("folder", "");
    return step ? step->text : std::nullopt;
}

void ScriptedUi::welcome(std::string& userName) {
    shown.push_back({"welcome", "", userName});
    auto step = next("welcome", "");
    // With no step or no text, the name passed in is kept.
    if (step && step->text) userName = *step->text;
}

std::optional<std::string> MapRegistry::value(const std::string& key,
                                              const std::string& name) const {
    // Values are keyed by the (key, name) pair.
    auto it = values.find({key, name});
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::string MapUserSettings::get(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) const {
    auto it = values.find({application, section, key});
    // A missing (application, section, key) gives defaultValue; set overwrites any earlier value.
    return it == values.end() ? defaultValue : it->second;
}

void MapUserSettings::set(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) {
    values[{application, section, key}] = value;
}

long RecordingLauncher::start(const std::vector<std::string>& argv) {
    started.push_back(argv);
    // nextPid is returned as given; startAndWait and open treat a negative value as a failed
    // start.
    return nextPid;
}
int RecordingLauncher::startAndWait(const std::vector<std::string>& argv) {
    started.push_back(argv);
    // A negative nextPid gives -1; otherwise the configured exitStatus is returned.
    return nextPid < 0 ? -1 : exitStatus;
}
bool RecordingLauncher::open(const std::string& path) {
    opened.push_back(path);
    return nextPid >= 0;
}

// seconds is a double, so fractions of a second survive the cast to the clock's duration.
std::chrono::system_clock::time_point FixedClock::now() const {
    // A fixed day (2026-01-15 00:00 UTC) plus the seconds since midnight.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1768435200)) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<double>(seconds));
}

std::string FixedClock::shortTime() const {
    // Truncates to whole seconds and wraps hours at 24, e.g. 3725.9 gives "01:02" and 90000 gives
    // "01:00".
    int s = static_cast<int>(seconds);
    // Hours are taken modulo 24 and minutes modulo 60, so "HH:MM" and its terminator fit in the 8
    // bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (s / 3600) % 24, (s / 60) % 60);
    return buf;
}

MemoryMainView::MemoryMainView() {
    // Seeds one Item per MainMenuItems entry, keyed by name, from that entry's visibility and
    // caption.
    for (const auto& def : MainMenuItems())
        items[def.name] = Item{def.visible, true, false, def.caption};
}

std::string MemoryMainView::statusText(int panel) const {
    auto it = status.find(panel);
    return it == status.end() ? "" : it->second;
}

MemoryMainView::Item& MemoryMainView::item(const std::string& name) {
    auto it = items.find(name);
    // An unknown name fails the test but inserts a default item, so the caller still gets a
    // reference it can write through.
    if (it == items.end()) {
        ADD_FAILURE() << "no menu item " << name;
        return items[name];
    }
    return it->second;
}

const MemoryMainView::Item& MemoryMainView::citem(const std::string& name) const {
    // The const lookup cannot insert, so unknown names get one shared static empty item.
    static const Item none{false, false, false, ""};
    auto it = items.find(name);
    if (it == items.end()) {
        ADD_FAILURE() << "no menu item " << name;
        return none;
    }
    return it->second;
}

void MemoryMainView::treeClear() {
    nodes.clear();
    topNodes.clear();
    selectedNode.clear();
}

bool MemoryMainView::treeAdd(const std::string& parentKey, const std::string& key,
                             const std::string& text, int image, const std::string& before) {
    // Refuses a key that already exists and a parent that has not been added; an empty parentKey
    // adds a top-level node.
    if (nodes.count(key) || (!parentKey.empty() && !nodes.count(parentKey))) return false;
    auto& siblings = parentKey.empty() ? topNodes : nodes[parentKey].children;
    auto at = std::find(siblings.begin(), siblings.end(), before);
    // An empty before appends; so does a before key not among the siblings, since find then
    // returns end.
    siblings.insert(before.empty() ? siblings.end() : at, key);
    nodes[key] = Node{parentKey, text, image, false, {}};
    return true;
}

void MemoryMainView::treeRemove(const std::string& key) {
    auto it = nodes.find(key);
    if (it == nodes.end()) return;
    // The child list is copied first, because each recursive call erases itself from its parent's
    // list.
    for (const auto& child : std::vector<std::string>(it->second.children)) treeRemove(child);
    // operator[] on the parent relies on treeAdd having required the parent to exist.
    auto& siblings = it->second.parent.empty() ? topNodes : nodes[it->second.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), key), siblings.end());
    // Removing the selected node also clears the selection.
    if (selectedNode == key) selectedNode.clear();
    nodes.erase(key);
}

std::string MemoryMainView::treeText(const std::string& key) const {
    auto it = nodes.find(key);
    return it == nodes.end() ? "" : it->second.text;
}

void MemoryMainView::treeSetText(const std::string& key, const std::string& text) {
    if (auto it = nodes.find(key); it != nodes.end()) it->second.text = text;
}

void MemoryMainView::treeSetExpanded(const std::string& key, bool expanded) {
    if (auto it = nodes.find(key); it != nodes.end()) it->second.expanded = expanded;
}

void MemoryMainView::treeSelect(const std::string& key) {
    // An unknown key leaves the selection unchanged.
    if (nodes.count(key)) selectedNode = key;
}

std::vector<std::string> MemoryMainView::treeChildren(const std::string& parentKey) const {
    if (parentKey.empty()) return topNodes;
    auto it = nodes.find(parentKey);
    return it == nodes.end() ? std::vector<std::string>{} : it->second.children;
}

std::size_t MemoryMainView::listCount() const {
    // Rows are counted only in Report mode with a table present; in every other case the icons are
    // counted.
    return mode == ListMode::Report && table ? table->rowCount() : icons.size();
}

void MemoryMainView::listClear() {
    // listClears counts clears, so a test can see that the list was refilled.
    ++listClears;
    icons.clear();
    table.reset();
    selectedItem.clear();
}

std::vector<std::string> MemoryMainView::iconTexts() const {
    std::vector<std::string> out;
    for (const auto& i : icons) out.push_back(i.text);
    return out;
}

const MemoryMainView::Icon* MemoryMainView::icon(const std::string& key) const {
    for (const auto& i : icons)
        if (i.key == key) return &i;
    return nullptr;
}

std::vector<std::string> MemoryMainView::childTexts(const std::string& parentKey) const {
    std::vector<std::string> out;
    for (const auto& k : treeChildren(parentKey)) out.push_back(treeText(k));
    return out;
}

std::vector<std::string> MemoryMainView::tableLines() const {
    std::vector<std::string> out;
    if (!table) return out;
    // line joins one cell per column with tabs; the header line comes first, e.g. columns
    // "Name","Size" and one row give {"Name\tSize","a\t3"}.
    auto line = [&](auto cellOf) {
        std::string s;
        for (int c = 0; c < table->columnCount(); ++c) s += (c ? "\t" : "") + cellOf(c);
        out.push_back(s);
    };
    line([&](int c) { return table->header(c); });
    for (std::size_t r = 0; r < table->rowCount(); ++r)
        line([&](int c) { return table->cell(r, c); });
    return out;
}

void MemoryTempPathView::setButtonEnabled(const std::string& name, bool on) {
    // Only buttons already present in enabled can be set; an unknown name fails the test instead
    // of being added.
    auto it = enabled.find(name);
    if (it == enabled.end())
        ADD_FAILURE() << "no button " << name;
    else
        it->second = on;
}

void MemoryTempPathView::showModal() {
    ++shows;
    open = true;
    // whileShown runs synchronously inside showModal, acting for the user while the view is open.
    if (whileShown) whileShown();
}

std::string MemoryTempPathView::buttons() const {
    std::string r;
    for (const char* name : {"Open_Cbt", "SaveAs_Cbt", "Delete_Cbt"})
        r += std::string(r.empty() ? "" : " ") + (enabled.at(name) ? "1" : "0");
    return r;
}

TempFolder::TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the six X's in place, so the
    // buffer is writable and null-terminated.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orva-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        // On failure path_ is "/tmp/", which the destructor recognises and does not remove.
        path_ = "/tmp/";
        return;
    }
    path_ = std::string(buf.data()) + "/";
}

TempFolder::~TempFolder() {
    if (path_ != "/tmp/") RemoveTree(path_);
}

std::string TempFolder::sub(const std::string& name) const {
    // Paths always end in '/', so names can be appended directly.
    std::string p = path_ + name + "/";
    MakeFolders(p);
    return p;
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::string p = path_ + name;
    std::string folder, file;
    // The parent folders are made before writing, so nested names such as "a/b/c.txt" work.
    SplitPath(p, folder, file);
    MakeFolders(folder);
    WriteFileAtomic(p, bytes);
    return p;
}

// Takes a snapshot of a folder's direct entries: subfolders as "<folder>", entries that are not
// regular files as "<other>" (lstat does not follow links), and regular files by their content; a
// folder that cannot be opened gives an empty map.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(folder.c_str()), &::closedir);
    while (d) {
        dirent* e = ::readdir(d.get());
        if (!e) break;
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // st starts zeroed, so if lstat fails the mode stays 0, which is neither a folder nor a
        // regular file and gives "<other>".
        struct stat st {};
        ::lstat((WithSlash(folder) + name).c_str(), &st);
        if (S_ISDIR(st.st_mode))
            files[name] = "<folder>";
        else if (!S_ISREG(st.st_mode))
            files[name] = "<other>";
        else
            files[name] = ReadWholeFile(WithSlash(folder) + name).value_or("<unreadable>");
    }
    return files;
}

bool MemoryPictureView::captureMainWindow(bool stamp) {
    // The journal records each capture in order, alongside saves.
    journal.push_back(stamp ? "capture+stamp" : "capture");
    return true;
}

bool MemoryPictureView::canWrite(const std::string& extension) const {
    return std::find(formats.begin(), formats.end(), extension) != formats.end();
}

bool MemoryPictureView::savePicture(const std::string& path, const std::string& extension) {
    journal.push_back("save " + path);
    // Writes the marker "picture:" plus the extension, so a test can check both the path and the
    // format.
    return WriteFileAtomic(path, "picture:" + extension);
}

int MemoryPictureView::runAndWait(const std::vector<std::string>& argv) {
    runs.push_back(argv);
    const std::string option = "/convert=";
    // Only a three-argument run whose third argument starts with "/convert=" writes anything, e.g.
    // "/convert=/x/a.bmp" writes "converted" to "/x/a.bmp".
    if (converterWrites && argv.size() == 3 && argv[2].rfind(option, 0) == 0)
        WriteFileAtomic(argv[2].substr(option.size()), "converted");
    return converterStatus;
}

TestApp::TestApp() {
    // Each registry path points to its own fresh subfolder of tmp.
    for (const char* name : {"Tools Path", "AppData Path", "Program Path", "UserData Path"})
        registry.put(kRegistryKey, name, tmp.sub(name));
}

void TestApp::storeUserName(const std::string& name) {
    SettingsStore stored;
    // Stored with OrvaPath set to the AppData folder, so the program starts with the user already
    // named.
    stored.OrvaPath = folder("AppData Path");
    stored.UserName = name;
    SaveProgramSettings(stored);
}

// Runs job on a worker thread and calls tick on the calling thread about once a millisecond until
// it ends; the worker's thread id is recorded, and any exception it threw is rethrown here after
// join.
void ThreadRunner::Run(const std::function<void()>& job, const std::function<void()>& tick) {
    std::atomic<bool> done{false};
    std::exception_ptr error;
    std::thread::id id;
    // Locals are captured by reference; the join below comes before they go out of scope.
    std::thread worker([&] {
        id = std::this_thread::get_id();
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    });
    // If the job ends before the first check, tick is never called.
    while (!done.load()) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    jobThreads.push_back(id);
    if (error) std::rethrow_exception(error);
}

}  // namespace orva::testing
