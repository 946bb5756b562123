// Pictures of the main window: the names they get, the save dialog's
// formats and the last one chosen, the converter, the picture pad's
// hand-over files and its start at a transfer and at program end, and the
// toolbar command.
#include "windows/pictures.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/main_module.h"
#include "app/picture_commands.h"
#include "fakes.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "text/paths.h"
#include "text/text.h"
#include "windows/temp_organizer.h"

namespace orva {
namespace {

using Argv = std::vector<std::string>;

// The main module's settings, program folder and shared channels all point into the temporary
// folder. Its picture view is an in-memory fake that records captures, saves and converter runs.
struct PicturesTest : ::testing::Test, testing::TestApp {
    std::unique_ptr<MainModule> m;
    testing::MemoryPictureView view;
    // The program folder, where the pad program is looked for first.
    std::string bin = tmp.sub("bin");
    std::string orva = folder("AppData Path");
    // Process ids passed to raisePad, in call order.
    std::vector<std::int64_t> raised;

    PicturesTest() {
        m = make();
        m->settings.OrvaPath = orva;
        m->settings.UserName = "Ada";
        m->settings.UserFirm = "Acoustics & Co";
        m->tools.programFolder = bin;
        // Channels are keyed by this process's id. padKey and the republishing tests read shared
        // values back through them.
        m->share.OpenChannels(tmp.sub("channels"), static_cast<std::int32_t>(CurrentProcessId()));
        m->pictures->view = &view;
        // A stub for raising a running pad: it records the id and reports success, so no real
        // window is involved.
        m->pictures->raisePad = [this](std::int64_t pid) {
            raised.push_back(pid);
            return true;
        };
    }
    std::string program(const std::string& path) {
        // A shell script with execute permission is enough for a path to count as an installed
        // program.
        std::string file = tmp.write(path, "#!/bin/sh\n");
        ::chmod(file.c_str(), 0755);
        return file;
    }
    std::string padKey() {
        std::string value;
        m->share.ReadValue_Sg(kShareKeyPadFolder, value);
        return value;
    }
    std::string lastExtension() {
        // "(none)" shows that no extension was stored, and differs from any real extension.
        return user.get("ORVA", "Save Bitmap", "Last Extension", "(none)");
    }
};

TEST(PictureNames, AFileOfAnyExtensionBlocksItsNumber) {
    // Numbers are exactly four digits after "Orva" and match regardless of case. The lowest free
    // number wins, so with 0001 and 0003 taken the next is 0002, and a file without an extension
    // still blocks its number.
    struct Case {
        std::vector<std::string> files;
        const char* next;
    } cases[] = {
        {{}, "Orva0001"},
        {{"Orva0001.bmp", "Orva0002.jpg"}, "Orva0003"},
        {{"ORVA0001.BMP", "orva0003.png"}, "Orva0002"},
        {{"Orva0001"}, "Orva0002"},
        // Other names block nothing.
        {{"Orva0001x.bmp", "Orva1.bmp", "Orva00001.bmp", "Pic_1.bmp"}, "Orva0001"},
    };
    for (const auto& c : cases) {
        testing::TempFolder dir;
        for (const auto& f : c.files) dir.write(f, "");
        EXPECT_EQ(NextPictureName(dir.path()), c.next) << ::testing::PrintToString(c.files);
    }
    // A folder that does not exist blocks nothing.
    EXPECT_EQ(NextPictureName("/no/such/folder/"), "Orva0001");
}

TEST(PictureNames, AllNumbersTakenGivesOrvaPict) {
    testing::TempFolder dir;
    // Empty files, made without the flushes of the test's writer.
    for (int n = 1; n <= 9999; ++n) std::ofstream(dir.path() + "Orva" + ZeroPad(n, 4) + ".bmp");
    // With no number left, the fallback name carries no digits.
    EXPECT_EQ(NextPictureName(dir.path()), "OrvaPict");
}

TEST(PictureNames, KeepNamesCountFromOne) {
    testing::TempFolder dir;
    // Case is ignored here too: with Pic_1 and PIC_2 present, the next name is Pic_3.
    EXPECT_EQ(NextKeepName(dir.path()), "Pic_1.bmp");
    dir.write("Pic_1.bmp", "");
    dir.write("PIC_2.BMP", "");
    EXPECT_EQ(NextKeepName(dir.path()), "Pic_3.bmp");
}

TEST(PictureNames, FilterIndexGivesTheExtension) {
    // The index is 1-based into bmp, jpg, gif, png, tif, lwf, pcx, ico, emf, tga, psp, the
    // converter's full list below. 0 and 12 lie outside it and fall back to bmp.
    const std::pair<int, const char*> cases[] = {{1, "bmp"},  {2, "jpg"}, {4, "png"}, {6, "lwf"},
                                                 {11, "psp"}, {0, "bmp"}, {12, "bmp"}};
    for (auto [index, extension] : cases) EXPECT_EQ(PictureExtension(index), extension) << index;
}

TEST(PadFiles, HandOverIsThreeQuotedValuesInWindows1252) {
    // Name and firm are joined by " / ", with double quotes dropped from the firm. The hall name's
    // UTF-8 é (C3 A9) becomes the single byte E9. Each value is quoted, the values are
    // comma-separated, and the line ends in CRLF.
    EXPECT_EQ(EncodePadHandOver("Ada", "Q\"O\"R", "2024-05-06", "Salle \xC3\xA9t\xC3\xA9"),
              "\"Ada / QOR\",\"2024-05-06\",\"Salle \xE9t\xE9\"\r\n");
}

TEST(PadFiles, ProcessIdIsTheFirstLineAsAWholeNumber) {
    // Surrounding spaces and a trailing CRLF are accepted. Trailing letters, a sign, an empty
    // first line and a value too big for 64 bits all give 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1234\r\n", 1234},         {" 77 ", 77}, {"12ab", 0}, {"", 0}, {"-5", 0}, {"\n99", 0},
        {"99999999999999999999", 0}};
    for (auto [bytes, pid] : cases) {
        testing::TempFolder dir;
        dir.write(kPadProcessFile, bytes);
        EXPECT_EQ(ReadPadProcess(dir.path()), pid) << bytes;
    }
    testing::TempFolder empty;
    // A folder without the file also gives 0.
    EXPECT_EQ(ReadPadProcess(empty.path()), 0);
}

TEST_F(PicturesTest, ClipboardGetsTheStampedCapture) {
    EXPECT_TRUE(m->MenuCommand("File_SendPic_Clipboard"));
    EXPECT_EQ(view.journal, (Argv{"capture+stamp", "clipboard"}));
}

TEST_F(PicturesTest, SaveOffersWritableFormatsAndKeepsTheLastExtension) {
    std::string out = tmp.sub("out");
    // The stored png is third in the offered list, so the dialog opens at index 3. The jpg chosen
    // then replaces the stored extension.
    user.set("ORVA", "Save Bitmap", "Last Extension", "png");
    ui.expectSaveFile(out + "Orva0001.jpg");
    EXPECT_EQ(m->pictures->SaveBitmap(out, true), out + "Orva0001.jpg");

    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Save Picture as BMP/JPG/GIF..");
    EXPECT_EQ(ui.shown[0].text, out + "Orva0001");
    EXPECT_EQ(ui.shown[0].filter, "*.bmp|*.jpg|*.png");
    EXPECT_EQ(ui.shown[0].description,
              "Windows Bitmap (*.bmp)|JPEG (*.jpg)|Portable Network Graphics (*.png)");
    EXPECT_EQ(ui.shown[0].filterIndex, 3);  // png
    EXPECT_EQ(lastExtension(), "jpg");
    // The fake view writes "picture:" followed by the extension.
    EXPECT_EQ(ReadWholeFile(out + "Orva0001.jpg"), "picture:jpg");

    // The next proposal passes the saved picture; a name typed without its
    // extension gets it.
    ui.expectSaveFile(out + "hall");
    // Orva0001.jpg now exists, so the proposal moves on to Orva0002, and the dialog starts at jpg,
    // index 2.
    EXPECT_EQ(m->pictures->SaveBitmap(out, true), out + "hall.jpg");
    EXPECT_EQ(ui.shown[1].text, out + "Orva0002");
    EXPECT_EQ(ui.shown[1].filterIndex, 2);
}

TEST_F(PicturesTest, SaveStartsInTheProjectsPictureFolder) {
    std::string project = tmp.sub("project");
    m->share.PublishProject(project, "hall");
    // The project's picture output folder lies inside the project folder but is not that folder
    // itself.
    const std::string pictures = m->share.OutputFolder(kPictureOutputType);
    ASSERT_NE(pictures, project);
    ASSERT_EQ(pictures.rfind(project, 0), 0u) << pictures;
    ui.expectSaveFile(std::nullopt);
    m->MenuCommand("File_SendPic_File");
    // The folder is made before the dialog opens, even though the dialog is then cancelled.
    EXPECT_TRUE(FolderExists(pictures));
    EXPECT_EQ(ui.shown[0].text, pictures + "Orva0001");
    EXPECT_EQ(view.journal, (Argv{"capture+stamp"}));
}

TEST_F(PicturesTest, OnlyBitmapsWithoutWritersOrConverter) {
    view.formats = {"bmp"};
    // The stored extension is not among the offered formats, so the dialog falls back to index 1.
    user.set("ORVA", "Save Bitmap", "Last Extension", "tga");
    ui.expectSaveFile(std::nullopt);
    // The false argument asks for an unstamped capture, logged as "capture" rather than
    // "capture+stamp".
    EXPECT_EQ(m->pictures->SaveBitmap(tmp.path(), false), "");
    EXPECT_EQ(ui.shown[0].title, "Save Picture as Bitmap");
    EXPECT_EQ(ui.shown[0].filter, "*.bmp");
    EXPECT_EQ(ui.shown[0].description, "Bitmap (*.bmp)");
    EXPECT_EQ(ui.shown[0].filterIndex, 1);
    // Cancelled: nothing is stored or written.
    EXPECT_EQ(lastExtension(), "tga");
    EXPECT_EQ(view.journal, (Argv{"capture"}));
}

TEST_F(PicturesTest, ConverterWritesTheOtherFormats) {
    // With a converter present, all eleven formats are offered even though the view itself writes
    // only bmp and png.
    std::string converter = program("Tools Path/i_view32.exe");
    view.formats = {"bmp", "png"};
    std::string out = tmp.sub("out");
    ui.expectSaveFile(out + "room.tga");
    EXPECT_EQ(m->pictures->SaveBitmap(out, true), out + "room.tga");

    EXPECT_EQ(ui.shown[0].filter,
              "*.bmp|*.jpg|*.gif|*.png|*.tif|*.lwf|*.pcx|*.ico|*.emf|*.tga|*.psp");
    EXPECT_EQ(lastExtension(), "tga");
    ASSERT_EQ(view.runs.size(), 1u);
    const Argv& run = view.runs[0];
    // The run is the converter, then the temporary bitmap in the program data folder, then
    // "/convert=" joined to the target path.
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[0], converter);
    EXPECT_EQ(run[1], orva + "$bitmap$.bmp");
    EXPECT_EQ(run[2].rfind("/convert=" + out, 0), 0u) << run[2];
    EXPECT_TRUE(EndsWithNoCase(run[2], ".tga"));
    EXPECT_EQ(testing::FolderFiles(out),
              (std::map<std::string, std::string>{{"room.tga", "converted"}}));
    // The temporary bitmap is removed after a successful run.
    EXPECT_FALSE(FileExists(orva + "$bitmap$.bmp"));
}

TEST_F(PicturesTest, FailedConversionLeavesNoTarget) {
    program("Tools Path/i_view32.exe");
    view.formats = {"bmp"};
    view.converterStatus = 1;  // it wrote something and failed
    std::string out = tmp.sub("out");
    ui.expectSaveFile(out + "room.pcx");
    EXPECT_EQ(m->pictures->SaveBitmap(out, true), "");
    // Whatever the failed converter wrote is deleted, and so is the temporary bitmap.
    EXPECT_TRUE(testing::FolderFiles(out).empty());
    EXPECT_FALSE(FileExists(orva + "$bitmap$.bmp"));
    EXPECT_EQ(ui.texts().back(), "Could not save the picture as " + out + "room.pcx");
}

TEST_F(PicturesTest, KeepPictureNeedsAKeepFolder) {
    // An empty keep folder gives a message and takes no capture.
    EXPECT_EQ(m->pictures->KeepPicture(""), "");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Keep Picture");
    EXPECT_EQ(ui.shown[0].text, "Cannot Create Temporary Path");
    EXPECT_TRUE(view.journal.empty());

    std::string keep = tmp.path() + "keep/";
    // The keep folder does not exist yet; numbering in it starts at Pic_1 and goes up by one per
    // call.
    EXPECT_EQ(m->pictures->KeepPicture(keep), keep + "Pic_1.bmp");
    EXPECT_EQ(m->pictures->KeepPicture(keep), keep + "Pic_2.bmp");
}

TEST_F(PicturesTest, FirstTransferMakesAndPublishesThePadFolder) {
    std::string pad = program("bin/OrvaPaD.exe");
    // The default record and the project's room, as a project holds them.
    m->data.set(0).rooms.assign(2, RoomRecord{});
    m->data.set(0).rooms[1].hallName = "Great Hall";
    EXPECT_TRUE(m->MenuCommand("File_SendPic_OrvaPad"));

    std::string folder = m->pictures->padFolder();
    ASSERT_FALSE(folder.empty());
    // A new working folder, named with the "Dir$" prefix, is made under the program data folder.
    // It is published under the shared pad key and marked with its description.
    EXPECT_EQ(folder.rfind(orva + "Dir$", 0), 0u) << folder;
    EXPECT_EQ(padKey(), folder);
    EXPECT_EQ(ReadTempDirInfo(folder), "ORVAPad Working Directory");
    // The date comes from the fake clock, so the expected hand-over line is predictable.
    std::string date = LocalTimeText(std::chrono::system_clock::to_time_t(clock.now()), "%Y-%m-%d");
    EXPECT_EQ(ReadWholeFile(folder + "Orvapad.tmp"),
              "\"Ada / Acoustics & Co\",\"" + date + "\",\"Great Hall\"\r\n");
    EXPECT_EQ(view.journal, (Argv{"capture+stamp", "save " + folder + "Orva0001.bmp"}));
    // The pad is started with "/1" and the working folder.
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{pad, "/1", folder}}));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(PicturesTest, TransferNumbersAfterPicturesOfAnyFormat) {
    std::string folder = tmp.sub("pad");
    tmp.write("pad/Orva0001.bmp", "");
    tmp.write("pad/Orva0002.jpg", "");
    // A published folder that still exists is reused, and numbering skips past both the bmp and
    // the jpg.
    m->share.WriteValue_Sg(kShareKeyPadFolder, folder);
    program("bin/OrvaPaD.exe");
    m->MenuCommand("File_SendPic_OrvaPad");
    EXPECT_EQ(m->pictures->padFolder(), folder);
    EXPECT_EQ(view.journal.back(), "save " + folder + "Orva0003.bmp");
}

TEST_F(PicturesTest, ADeletedPadFolderIsReplacedAndRepublished) {
    std::string gone = tmp.sub("gone");
    // The folder is published and then deleted, so the next transfer must make and publish a new
    // one.
    m->share.WriteValue_Sg(kShareKeyPadFolder, gone);
    RemoveTree(gone);
    program("bin/OrvaPaD.exe");
    m->MenuCommand("File_SendPic_OrvaPad");
    std::string folder = m->pictures->padFolder();
    EXPECT_NE(folder, gone);
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(padKey(), folder);
    EXPECT_EQ(ReadTempDirInfo(folder), "ORVAPad Working Directory");
}

TEST_F(PicturesTest, ARunningPadIsRaisedNotStartedAgain) {
    std::string folder = tmp.sub("pad");
    m->share.WriteValue_Sg(kShareKeyPadFolder, folder);
    program("bin/OrvaPaD.exe");
    // This test's process stands for the running pad.
    tmp.write("pad/OPadhWnd.log", std::to_string(CurrentProcessId()) + "\r\n");
    m->MenuCommand("File_SendPic_OrvaPad");
    // The recorded id is this process's, read from the log file, and no new pad is started.
    EXPECT_EQ(raised, (std::vector<std::int64_t>{CurrentProcessId()}));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(view.journal.back(), "save " + folder + "Orva0001.bmp");

    // A pad that cannot be asked, and one that has gone, are started.
    m->pictures->raisePad = [](std::int64_t) { return false; };
    m->MenuCommand("File_SendPic_OrvaPad");
    tmp.write("pad/OPadhWnd.log", "2147483600");
    m->MenuCommand("File_SendPic_OrvaPad");
    // Both later transfers start the pad. The replacement stub records nothing, so raised keeps
    // its single entry.
    EXPECT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(PicturesTest, AMissingPadIsReportedAndThePictureStays) {
    // No pad program exists in this test, so the search fails only after the picture is saved.
    m->MenuCommand("File_SendPic_OrvaPad");
    EXPECT_EQ(ui.texts(), (Argv{"Could not find OrvaPaD.exe !"}));
    EXPECT_TRUE(FileExists(m->pictures->padFolder() + "Orva0001.bmp"));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(PicturesTest, PadInTheProgramFolderIsFoundToo) {
    // A lower-case name without an extension, in the second location, is found as well.
    std::string pad = program("Program Path/orvapad");
    m->MenuCommand("File_SendPic_OrvaPad");
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0][0], pad);
}

TEST_F(PicturesTest, ProgramEndHandsOverWithZero) {
    std::string pad = program("bin/OrvaPaD.exe");
    // Without a transfer in this run nothing is handed over.
    m->pictures->EndPadLink();
    EXPECT_TRUE(launcher.started.empty());

    m->MenuCommand("File_SendPic_OrvaPad");
    std::string folder = m->pictures->padFolder();
    // The id file imitates a pad that ran; the end hand-over deletes it.
    WriteFileAtomic(folder + "OPadhWnd.log", "2147483600");
    launcher.started.clear();
    m->pictures->EndPadLink();
    EXPECT_FALSE(FileExists(folder + "OPadhWnd.log"));
    // At program end, the pad is started with "/0" and the same folder.
    EXPECT_EQ(launcher.started, (std::vector<Argv>{{pad, "/0", folder}}));
}

// The toolbar dialog of a host that answers with `answer`.
struct ToolbarHost : testing::FakeAppHost {
    // std::nullopt stands for a cancelled dialog.
    std::optional<ToolbarLayout> answer;
    ToolbarLayout offered;
    std::optional<ToolbarLayout> editToolbar(const ToolbarLayout& layout) override {
        offered = layout;
        return answer;
    }
};

TEST_F(PicturesTest, ModifyToolbarAppliesAndWritesTheLayout) {
    ToolbarHost host;
    m->host = &host;
    m->view = &host.view;
    const ToolbarLayout chosen{"ID_SavePicture", "-", "ID_OpenProject"};

    host.answer = std::nullopt;
    m->MenuCommand("File_ModifyToolbar");
    // A cancelled edit is offered the default layout and writes no layout file.
    EXPECT_EQ(host.offered, DefaultToolbarLayout());
    EXPECT_FALSE(FileExists(orva + "OrvaMain.tlb"));

    host.answer = chosen;
    m->MenuCommand("File_ModifyToolbar");
    EXPECT_EQ(host.view.toolbar, chosen);
    // A chosen layout is applied to the view and stored in OrvaMain.tlb under the program data
    // folder.
    EXPECT_EQ(ReadToolbarLayout(orva + "OrvaMain.tlb"), chosen);
    m->MenuCommand("File_ModifyToolbar");
    // The next edit is offered the layout chosen last, not the default.
    EXPECT_EQ(host.offered, chosen);
}

}  // namespace
}  // namespace orva
