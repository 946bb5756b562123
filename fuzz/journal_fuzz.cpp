// Feeds arbitrary bytes to the journal of an interrupted save, both to its
// reader and, as a journal on disk beside a few files, to the recovery that
// finishes or undoes it. Nothing may crash; a journal that reads back must
// write back the same; recovery never touches a file outside the folder nor
// a file the journal does not name, and leaves no journal it could read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/folder_transaction.h"
#include "text/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orva;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TransactionJournal journal;
    const bool read = DecodeJournal(bytes, journal);
    if (read) {
        TransactionJournal again;
        if (!DecodeJournal(EncodeJournal(journal), again) || again.id != journal.id ||
            again.entries.size() != journal.entries.size())
            std::abort();
    }

    // A folder holding a project, files moved aside by the save, and the
    // journal; beside it a file that must never be touched.
    const std::string& root = fuzz::PrivateFolder();
    const std::string folder = root + "set/";
    RemoveTree(folder);
    MakeFolder(folder);
    fuzz::WriteInput(root + "outside.frd", "outside");
    fuzz::WriteInput(folder + "hall.frd", "new room");
    fuzz::WriteInput(folder + "other.txt", "not the project's");
    fuzz::WriteInput(folder + ".orva-0123abcd-0.old", "old room");
    fuzz::WriteInput(folder + ".orva-0123abcd-1.new", "new vertices");
    fuzz::WriteInput(folder + ".orva-0123abcd.jnl", bytes);
    RecoverFolder(folder);

    if (ReadWholeFile(root + "outside.frd") != std::string("outside")) std::abort();
    bool named = false;
    for (const auto& e : journal.entries) named = named || e.name == "other.txt";
    if (!named && ReadWholeFile(folder + "other.txt") != std::string("not the project's"))
        std::abort();
    if (read && journal.id == "0123abcd" && FileExists(folder + ".orva-0123abcd.jnl")) std::abort();
    return 0;
}
