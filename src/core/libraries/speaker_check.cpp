/*
 * Checks every loudspeaker's model reference in set 0 by initialising it through the speaker
 * library, and records what it did as plain log lines. A model that fails is retried with its book
 * entry pointed at each search folder in turn. The first folder that loads keeps the entry;
 * otherwise the entry's folder is restored and, by mode, the reference is kept or set to the
 * sphere. One PathMemo serves all attempts, so a model file shared by many loudspeakers is looked
 * up once. RunSpeakerModelCheck writes those lines to a numbered log and offers to show it.
 */
#include "libraries/speaker_check.h"

#include <optional>

#include "data/book_files.h"
#include "data/data_report.h"
#include "data/item_access.h"
#include "data/item_names.h"
#include "report/logs.h"
#include "report/messages.h"
#include "text/paths.h"
#include "text/text.h"

namespace orva {
namespace {

// Sets bit 65536 when the loudspeaker's loaded model is library-defined or
// from a ".zld" file.
void MarkLibraryModel(SpeakerLibrary& library, ProjectData& data, ItemId id) {
    // SlotOf gives 0 for a loudspeaker holding no slot, and LoadedModelType then returns -1, so
    // such a loudspeaker is never marked.
    if (library.LoadedModelType(library.SlotOf(id)) != 1) return;
    QuietReport quiet;
    ITEM_SetLspkDLLLike_ID(data, quiet, id, true);
}

// The speaker-model entry the loudspeaker's model id names, when it exists.
BookEntry* EntryOf(ItemSet& set, const Loudspeaker& l) {
    auto& entries = set.hornBook.entries;
    // An id of 0 or less gives no entry here, so such a loudspeaker skips the folder search and
    // goes straight to the failure lines.
    if (l.modelId <= 0 || static_cast<size_t>(l.modelId) >= entries.size()) return nullptr;
    return &entries[static_cast<size_t>(l.modelId)];
}

}  // namespace

bool SpeakerModelCheck(SpeakerLibrary& library, ProjectData& data, float lengthUnitFactor,
                       const std::vector<std::string>& searchFolders,
                       std::vector<std::string>& logLines, ReferenceMode mode) {
    QuietReport quiet;
    ItemSet& set = data.set(0);
    bool changed = false;
    // Thousands of loudspeakers share a handful of models: each model file
    // and folder is looked for once in this check, in every folder tried.
    PathMemo files;
    const std::int32_t upper = UpperBound(set, kKindLoudspeaker);
    for (ItemId id = 1; id <= upper; ++id) {
        // The mark is cleared first, so a loudspeaker whose model now fails or changes does not
        // keep it; MarkLibraryModel sets it again only for a library-defined model that loads.
        ITEM_SetLspkDLLLike_ID(data, quiet, id, false);
        std::int32_t code = library.InitLoudspeaker(data, id, lengthUnitFactor, &files);
        if (code == 0) {
            MarkLibraryModel(library, data, id);
            continue;
        }

        const Loudspeaker& l = set.loudspeakers[static_cast<size_t>(id)];
        const std::string heading =
            ITEM_Label_ID(data, kKindLoudspeaker, id) + ": " + CleanText(l.model.view());
        BookEntry* entry = EntryOf(set, l);
        const ItemId entryId = l.modelId;
        std::string oldFolder, baseName;
        std::int32_t oldIndex = 0;
        if (entry != nullptr) {
            oldFolder = ITEM_BookPath(data, quiet, kKindHornBook, entryId);
            // The old index is kept so the entry can be pointed back when no search folder works.
            oldIndex = entry->pathIndex;
            baseName = CleanText(entry->baseName.view());
            for (const auto& folder : searchFolders) {
                if (CleanText(folder).empty()) continue;
                std::string dir = WithSlash(CleanText(folder));
                // After a success the entry keeps this index, so later loudspeakers naming the
                // same entry load from the new folder with no search of their own.
                entry->pathIndex = PathIndexOf(set.hornBook.paths, dir);
                code = library.InitLoudspeaker(data, id, lengthUnitFactor, &files);
                if (code != 0) continue;
                MarkLibraryModel(library, data, id);
                logLines.push_back(heading);
                logLines.push_back("Speaker Model changed to path: " + dir + baseName);
                logLines.push_back("Original path: " + oldFolder);
                changed = true;
                break;
            }
            // Only a load from one of the folders skips the failure lines; otherwise code holds
            // the last attempt's result.
            if (code == 0) continue;
        }

        std::string texts[3];
        // When the library refused the model, each stage's own code is asked for and translated;
        // any other failure puts the same whole-load text on all three lines.
        for (int stage = 1; stage <= 3; ++stage)
            texts[stage - 1] = code == kLspkRefused
                                   ? LspkResultText(stage, library.StageCode(stage))
                                   : LspkResultText(0, code);
        logLines.push_back(heading);
        logLines.push_back("Init DLL:\t" + texts[0]);
        logLines.push_back("Init SPK:\t" + texts[1]);
        logLines.push_back("Init ZLD:\t" + texts[2]);
        // Restored in both modes, so a model found nowhere leaves its entry's folder as it was.
        if (entry != nullptr) entry->pathIndex = oldIndex;
        if (mode == ReferenceMode::RepairOnly) {
            logLines.push_back("Speaker Model not found, reference kept");
            logLines.push_back("Original path: " + oldFolder);
            continue;
        }
        logLines.push_back("Speaker Model replaced by Sphere");
        logLines.push_back("Original path: " + oldFolder);
        Loudspeaker& target = set.loudspeakers[static_cast<size_t>(id)];
        // Model id 0 with the name "SPHERE" is what ModelEntryOf accepts as the default entry, so
        // the next initialisation loads the sphere.
        target.modelId = 0;
        target.model = "SPHERE";
        changed = true;
    }
    return changed;
}

bool RunSpeakerModelCheck(SpeakerLibrary& library, ProjectData& data, float lengthUnitFactor,
                          const std::vector<std::string>& searchFolders, const SpeakerCheckLog& log,
                          Ui& ui, Launcher& launcher) {
    std::vector<std::string> lines;
    bool changed = SpeakerModelCheck(library, data, lengthUnitFactor, searchFolders, lines,
                                     ReferenceMode::RepairAndReplace);
    // No lines means every model loaded at the first try, and no log file is created.
    if (lines.empty()) return changed;
    CLogFile file;
    std::string name;
    bool created = file.Init(log.folder, name, log.programFolder);
    if (created) {
        file.Add(log.versionText + log.programFileName);
        // Creation counts only when the file exists after its heading line was added.
        created = FileExists(file.path());
    }
    if (!created) {
        UserErrorShow(ui, Trim(log.versionText), "Could not create Logfile!");
        return changed;
    }
    file.AddLines(lines);
    file.Show(ui, launcher, Trim(log.versionText));
    return changed;
}

}  // namespace orva
