// Work run aside: progress, questions and errors cross back to the thread
// that owns the windows, and nothing waits for ever.
#include "platform/work_aside.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "fakes.h"
#include "report/messages.h"

namespace orva {
namespace {

using testing::FakeBusy;
using testing::ScriptedUi;
using testing::ThreadRunner;

TEST(WorkAside, ReportsAndQuestionsOfTheJobReachTheOwnersThread) {
    FakeBusy busy;
    ScriptedUi ui;
    ThreadRunner runner;
    WorkAside aside(&runner, busy);
    OwnerUi owned(ui, aside);
    const std::thread::id owner = std::this_thread::get_id();

    ui.expectQuestion("Go on?", MsgAnswer::Yes);
    MsgAnswer answer = MsgAnswer::No;
    bool inJob = false, runningInJob = false;
    aside.Run([&] {
        inJob = aside.InJob();
        runningInJob = aside.running();
        for (int i = 1; i <= 50; ++i) aside.Progress("Read Project", i / 100.0);
        answer = owned.messageBox(MsgIcon::Question, MsgButtons::YesNo, "Open", "Go on?");
        aside.Progress("Read Project", 0.9);
    });

    ASSERT_EQ(runner.jobThreads.size(), 1u);
    EXPECT_NE(runner.jobThreads[0], owner);
    EXPECT_TRUE(inJob);
    EXPECT_TRUE(runningInJob);
    EXPECT_FALSE(aside.running());
    EXPECT_FALSE(aside.InJob());
    EXPECT_EQ(answer, MsgAnswer::Yes);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].thread, owner);
    // Only the latest report of each turn counts; the last one always arrives.
    ASSERT_FALSE(busy.calls.empty());
    EXPECT_LE(busy.calls.size(), 51u);
    for (const auto& call : busy.calls) EXPECT_EQ(call.thread, owner);
    EXPECT_EQ(busy.calls.back(), (FakeBusy::Call{"Read Project", 0.9, 0}));
}

TEST(WorkAside, AbortsAndErrorsCrossOver) {
    FakeBusy busy;
    ScriptedUi ui;
    ThreadRunner runner;
    WorkAside aside(&runner, busy);

    // The user's abort reaches the job at its next report but one.
    busy.abortRequested = true;
    int reports = 0;
    aside.Run([&] {
        while (aside.Progress("Save Project", 0.5) && reports < 100000) {
            ++reports;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    EXPECT_LT(reports, 100000);

    // An error of the job reaches the caller; one of a call on the owner's
    // thread reaches the job.
    EXPECT_THROW(aside.Run([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
    EXPECT_FALSE(aside.running());
    bool caught = false;
    aside.Run([&] {
        try {
            aside.OnOwner([] { throw std::runtime_error("no window"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    EXPECT_TRUE(caught);
}

TEST(WorkAside, WithoutAThreadEverythingRunsInPlace) {
    FakeBusy busy;
    ScriptedUi ui;
    InlineWorkRunner inlineRunner;
    for (WorkRunner* runner : {static_cast<WorkRunner*>(nullptr),
                               static_cast<WorkRunner*>(&inlineRunner)}) {
        WorkAside aside(runner, busy);
        OwnerUi owned(ui, aside);
        busy.calls.clear();
        ui.shown.clear();
        bool inJob = true;
        aside.Run([&] {
            inJob = aside.InJob();
            aside.Progress("Open Project", 0.25);
            aside.Progress("Open Project", 0.5);
            InformationShow(owned, "Open", "Read.");
            // A job inside a job runs where it is.
            aside.Run([&] { aside.Progress("Open Project", 0.75); });
        });
        EXPECT_FALSE(inJob);
        EXPECT_EQ(busy.calls.size(), 3u);
        // Commands wait for a whole operation, not only for its jobs.
        {
            auto operation = aside.operation();
            EXPECT_TRUE(aside.busy());
        }
        EXPECT_FALSE(aside.busy());
        EXPECT_EQ(ui.texts(), std::vector<std::string>{"Read."});
    }
}

}  // namespace
}  // namespace orva
