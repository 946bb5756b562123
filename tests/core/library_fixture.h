#pragma once
// The scripted component libraries as the tests reach them: the shared
// object opened a second time (the same handle the program's loader gets,
// so one state), its script functions, and a small project whose
// loudspeakers use one speaker model.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "items_fixture.h"

namespace orva::testing {

// The script of a scripted library; starts and ends with a clean state.
class Script {
  public:
    explicit Script(const char* file) {
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle_, nullptr) << file;
        if (!handle_) return;
        reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Script_Reset"));
        set_ = reinterpret_cast<void (*)(const char*, double)>(dlsym(handle_, "Script_Set"));
        setText_ =
            reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle_, "Script_SetText"));
        journal_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "Script_Journal"));
        clearJournal_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Script_ClearJournal"));
        reset_();
    }
    ~Script() {
        if (!handle_) return;
        reset_();
        dlclose(handle_);
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void set(const std::string& key, double value) { set_(key.c_str(), value); }
    void text(const std::string& key, const std::string& value) {
        setText_(key.c_str(), value.c_str());
    }
    std::string journal() const { return journal_(); }
    // The journal's lines that start with `call`.
    std::vector<std::string> calls(const std::string& call) const {
        std::vector<std::string> lines;
        std::string all = journal(), line;
        for (char c : all) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.rfind(call, 0) == 0) lines.push_back(line);
            line.clear();
        }
        return lines;
    }
    void clearJournal() { clearJournal_(); }

  private:
    void* handle_ = nullptr;
    void (*reset_)() = nullptr;
    void (*set_)(const char*, double) = nullptr;
    void (*setText_)(const char*, const char*) = nullptr;
    const char* (*journal_)() = nullptr;
    void (*clearJournal_)() = nullptr;
};

// A room and two loudspeakers S1 and S2 on speaker model "Horn12" (entry 1,
// base name "horn12", folder "models/" at PathList index 1, whose file
// "HORN12.SPK" exists).
struct SpeakerProject {
    TempFolder tmp;
    ProjectData data;
    std::string models = tmp.sub("models");

    SpeakerProject() {
        ItemSet& s = data.set(0);
        for (int kind = 1; kind <= 17; ++kind) DefineKind(s, kind, data.defaults);
        s.rooms.push_back(DefaultRoom());
        s.hornBook.paths = {"", models};
        s.hornBook.entries.push_back(MakeEntry("Horn12", "horn12", 1));
        tmp.write("models/HORN12.SPK", "");
        for (ItemId id = 1; id <= 2; ++id) {
            Loudspeaker l = DefaultLoudspeaker(id, s.hornBook, data.defaults);
            l.model = "Horn12";
            l.modelId = 1;
            s.loudspeakers.push_back(l);
        }
    }
    Loudspeaker& lspk(ItemId id) { return data.set(0).loudspeakers[static_cast<size_t>(id)]; }
    BookEntry& entry() { return data.set(0).hornBook.entries[1]; }
};

}  // namespace orva::testing
