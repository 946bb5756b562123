#pragma once
// Shared pieces of the project-data tests: the report wired to a scripted
// Ui and real logs, a temporary project folder, header bytes written by
// hand, and an Io that fills every field of a record with varied values.
#include <cstdint>
#include <random>
#include <string>

#include "data/binary_io.h"
#include "data/data_report.h"
#include "data/field_io.h"
#include "data/item_set.h"
#include "fakes.h"
#include "platform/program_folders.h"
#include "report/logs.h"

namespace orva::testing {

struct DataFixture {
    TempFolder tmp;
    MapRegistry registry;
    ProgramFolders folders{registry};
    ScriptedUi ui;
    FixedClock clock;
    Logs logs{folders, ui, clock};
    AppDataReport report{ui, logs};
    ProjectData data;
};

// The 30 header bytes as a file of `code` would carry them.
inline std::string HeaderBytes(const std::string& code, std::int16_t version, std::int32_t count,
                               std::int32_t length, std::int16_t headerType = 1,
                               std::int32_t dataStart = 31, char magicByte = 3) {
    ByteWriter w;
    w.raw(std::string("ORVA") + magicByte + '\0');
    w.i16(headerType);
    w.i16(20);
    w.raw(code.substr(0, 2));
    w.i16(version);
    w.i32(0);
    w.i32(count);
    w.i32(length);
    w.i32(dataStart);
    return w.take();
}

// A PathList as books carry it after the header.
inline std::string PathListBytes(const std::vector<std::string>& paths, std::int32_t dims = 1,
                                 std::int32_t lower = 0) {
    ByteWriter w;
    std::int16_t block = 16;
    for (const auto& p : paths) block = static_cast<std::int16_t>(block + p.size() + 2);
    w.i16(block);
    w.i32(dims);
    w.i32(static_cast<std::int32_t>(paths.size()) - 1);
    w.i32(lower);
    for (const auto& p : paths) w.text16(p);
    return w.take();
}

// Fills every field with a different value: texts (some past seven bytes,
// some with non-ASCII letters), lists with a lower bound, raw bytes.
class RandomFill {
  public:
    explicit RandomFill(unsigned seed) : rng_(seed) {}
    void u8(std::uint8_t& v) { v = static_cast<std::uint8_t>(rng_()); }
    void i16(std::int16_t& v) { v = static_cast<std::int16_t>(rng_()); }
    void i32(std::int32_t& v) { v = static_cast<std::int32_t>(rng_()); }
    void f32(float& v) { v = static_cast<float>(rng_() % 100000) / 8.0f; }
    template <class T, size_t N>
    void i16(std::array<T, N>& a) {
        for (auto& e : a) i16(e);
    }
    template <class T, size_t N>
    void i32(std::array<T, N>& a) {
        for (auto& e : a) i32(e);
    }
    template <size_t N>
    void f32(std::array<float, N>& a) {
        for (auto& e : a) f32(e);
    }
    template <size_t N>
    void raw(Raw<N>& b) {
        for (auto& e : b) e = static_cast<std::uint8_t>(rng_());
    }
    template <size_t N>
    void fixed(FixedText<N>& t) {
        for (auto& c : t.bytes) c = static_cast<char>(rng_());
    }
    void text(Text& t) {
        static const char* kTexts[] = {"",           "S1",
                                       "Grand Hall", "Zürich Bühne",
                                       "ABSORBER",   "a rather longer text of some forty bytes"};
        t = kTexts[rng_() % 6];
    }
    void list(IdList& l) {
        l = IdList{};
        if (rng_() % 4 == 0) return;  // never sized
        l.sized = true;
        l.lowerBound = static_cast<std::int32_t>(rng_() % 3);
        for (unsigned i = rng_() % 7; i > 0; --i)
            l.values.push_back(static_cast<std::int32_t>(rng_()));
    }

  private:
    std::mt19937 rng_;
};

template <class Record>
Record RandomRecord(unsigned seed) {
    Record r{};
    RandomFill io(seed);
    fields(io, r);
    return r;
}

// Fills index 1..n of every array of a set (books keep the PathList given).
inline void FillSet(ItemSet& set, int n, unsigned seed) {
    for (int kind = 1; kind <= 17; ++kind) {
        DispatchKind(kind, 0, [&](auto k) {
            auto& records = RecordsOf<decltype(k)::value>(set);
            records.clear();
            for (int i = 0; i <= n; ++i)
                records.push_back(RandomRecord<RecordOf<decltype(k)::value>>(
                    seed + static_cast<unsigned>(kind * 100 + i)));
            return 0;
        });
        if (Book* b = BookOf(set, kind)) b->paths = {"", "C:\\Speakers\\", "/home/u/Materiäl/"};
    }
}

}  // namespace orva::testing
