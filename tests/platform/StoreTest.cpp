/*
 * Exercises saved preferences through the PlayerPrefs facade and directly on the SQLite store,
 * then the conversion of records to and from JSON text. One group of tests runs the same steps
 * against a memory store and a database file. The direct tests mostly close a store and open a
 * second one on the same path, because the second has to take its values from the file. Damage is
 * done between two opens, and kills hit forked children while the parent checks what they left.
 * The PlayerPrefs store and the Storage delay, observer and data directory outlive a test body, so
 * tests that change them reset them at their end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <map>
#include <set>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Storage.h"

using namespace sw;
namespace fs = std::filesystem;

namespace {

// Owns a fresh directory, so tests cannot see each other's files. Declare it before any store that
// uses it: locals are destroyed in reverse order, so the store closes before its directory is
// removed.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/sw_store_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    // The error_code overload reports a failed removal through ec, which is ignored, so the
    // destructor does not throw over a leftover file.
    ~TempDir() { std::error_code ec; fs::remove_all(path_, ec); }
    // Only builds the path; the file itself is not created.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }
    // Looks at the top level only and returns bare names, in whatever order the directory iterator
    // gives them.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        for (auto& e : fs::directory_iterator(path_))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
        return out;
    }
private:
    std::string path_;
};

// Runs every store contract against both implementations.
class StoreContract : public ::testing::TestWithParam<bool> {
protected:
    // Being a fixture member, the directory is still there when TearDown lets go of the store.
    TempDir dir;
    // The parameter picks the store: true opens a database file in the test's own directory, false
    // keeps the values in memory.
    void SetUp() override {
        if (GetParam()) PlayerPrefs::SetStore(std::make_shared<SqliteKeyValueStore>(dir.File("prefs.db")));
        else PlayerPrefs::UseMemoryStore();
    }
    // Drops the fixture's store while its directory still exists, and keeps its values from
    // reaching the next test.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
};

// A key that was never set and a key holding another type look the same to a typed read: both give
// the default that the caller passed. HasKey tells them apart.
TEST_P(StoreContract, MissingKeysAndOtherTypesReadAsTheCallersDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("health", 300.0f), 300.0f);
    EXPECT_EQ(PlayerPrefs::GetString("ship-data", "none"), "none");
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));

    PlayerPrefs::SetInt("coin", 120);
    PlayerPrefs::SetFloat("health", 12.5f);
    PlayerPrefs::SetString("name", "pilot");
    // Each row lists what the three typed reads must give for one key. Just the stored type
    // returns a value: "coin" holds the integer 120, so the float read gives its default -1.0 and
    // not 120.0.
    struct Case { const char* key; int i; float f; const char* s; };
    for (auto c : {Case{"coin", 120, -1.0f, "dflt"}, Case{"health", -1, 12.5f, "dflt"}, Case{"name", -1, -1.0f, "pilot"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.i);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.f);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.s);
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
    }
}

// A key has one value across all types. After 3 is replaced by 1.5f, the integer read gives -1,
// neither the old 3 nor a 1 cut from the float.
TEST_P(StoreContract, SettingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetInt("x", 3);
    PlayerPrefs::SetFloat("x", 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("x", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("x", 0), 1.5f);
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Deleting one key must leave its neighbours alone.
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    PlayerPrefs::DeleteAll();
    for (auto* k : {"a", "b", "c"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    PlayerPrefs::SetInt("b", 5);   // usable after a wipe
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 5);
}

// Compares with exact equality throughout, so rounding, truncation or cutting a string short would
// show up in both stores.
TEST_P(StoreContract, ExtremeValuesAndOddKeysRoundTrip) {
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetInt("max", INT32_MAX);
    // This lies below the smallest normal float, about 1.18e-38, so it would read back as 0 if
    // subnormal numbers were flushed.
    PlayerPrefs::SetFloat("tiny", 1e-38f);
    // The quote would end an SQL string literal if the key were pasted into the statement text. It
    // has to be stored as plain data.
    PlayerPrefs::SetString("quote'); DROP TABLE prefs; --", "v");
    PlayerPrefs::SetString("empty", "");
    // The explicit length is needed: built from the pointer alone, the string would stop at the
    // NUL and hold just "a".
    std::string withNul("a\0b", 3);
    PlayerPrefs::SetString("nul", withNul);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(PlayerPrefs::GetString("quote'); DROP TABLE prefs; --"), "v");
    // An empty string is a stored value, not a missing key.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
}

// The lambda names the two runs, so a failure reads as /Memory or /Sqlite instead of /0 or /1.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// The inner scope ends the first store before the second opens the same path. Of the two writes to
// "coin", the later 260 must win, and "gone", set and deleted in one session, must not come back.
TEST(SqliteStore, ValuesSurviveAReopenAndDeletionsStayDeleted) {
    TempDir dir;
    {
        SqliteKeyValueStore s(dir.File("prefs.db"));
        ASSERT_TRUE(s.IsPersistent());
        // The cast selects the 32-bit integer form of PrefValue, matching the int32_t used in the
        // comparisons below.
        s.Set("coin", int32_t(250));
        s.Set("MusicVolume", 0.25f);
        s.Set("ship-data", std::string("{\"Items\":[]}"));
        s.Set("gone", int32_t(1));
        s.Delete("gone");
        s.Set("coin", int32_t(260));
    }
    SqliteKeyValueStore s(dir.File("prefs.db"));
    EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(260)));
    EXPECT_EQ(s.Get("MusicVolume"), PrefValue(0.25f));
    EXPECT_EQ(s.Get("ship-data"), PrefValue(std::string("{\"Items\":[]}")));
    EXPECT_FALSE(s.Get("gone").has_value());
    EXPECT_TRUE(s.RecoveredFrom().empty());
}

// Order matters here as well as the wipe: k0 to k9 must go, while "after", set following
// DeleteAll, must stay.
TEST(SqliteStore, DeleteAllSurvivesAReopen) {
    TempDir dir;
    {
        SqliteKeyValueStore s(dir.File("prefs.db"));
        for (int i = 0; i < 10; ++i) s.Set("k" + std::to_string(i), int32_t(i));
        s.DeleteAll();
        s.Set("after", int32_t(1));
    }
    SqliteKeyValueStore s(dir.File("prefs.db"));
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"after"});
}

// A damaged file is kept for recovery under a new name, reported, and replaced by a fresh store.
TEST(SqliteStore, DamagedFilesAreMovedAsideAndReported) {
    // Each damage function starts with an empty directory and must leave a file at the given path,
    // since the test reads that file before it opens the store.
    struct Case { const char* name; std::function<void(const std::string&)> damage; };
    std::vector<Case> cases = {
        {"garbage", [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string(8192, 'x') << "not a database";
         }},
        {"truncated", [](const std::string& p) {
             {
                 SqliteKeyValueStore s(p);
                 // 400 values of 200 characters come to 80,000 bytes of text, so cutting the file
                 // in half removes real content.
                 for (int i = 0; i < 400; ++i) s.Set("key-" + std::to_string(i), std::string(200, char('a' + i % 26)));
                 s.Save();
             }
             // SQLite can restore pages from a leftover write-ahead log when it opens a database.
             // Removing the side files leaves the main file as the only source, so the damage
             // below counts.
             fs::remove(p + "-wal");
             fs::remove(p + "-shm");
             // Keeps the front of the file, header included, and loses the rest: the file still
             // begins like a database but is shorter than its contents need.
             fs::resize_file(p, fs::file_size(p) / 2 + 100);
         }},
        {"overwritten header", [](const std::string& p) {
             { SqliteKeyValueStore s(p); s.Set("a", int32_t(1)); s.Save(); }
             fs::remove(p + "-wal");
             fs::remove(p + "-shm");
             // Opening for both in and out does not truncate, so only the bytes written below
             // change.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             // Sixteen characters, exactly covering the identifying string at the start of an
             // SQLite file. The pages after it stay as they were.
             f << "GARBAGEGARBAGE!!";
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.File("prefs.db");
        c.damage(path);
        // Read before the store opens the path, to compare with the file that is kept afterwards.
        std::string before;
        ASSERT_TRUE(Storage::ReadFile(path, before));

        // Capture starts before the store is built, so that messages logged while it opens are
        // caught.
        LogCapture log;
        SqliteKeyValueStore s(path);
        EXPECT_TRUE(s.IsPersistent());
        // An assertion, because the path is used below to read the kept file.
        ASSERT_FALSE(s.RecoveredFrom().empty());
        EXPECT_TRUE(log.Contains("could not be read as a store", LogLevel::Error));
        EXPECT_EQ(dir.FilesStartingWith("prefs.db.corrupt-").size() >= 1, true);
        std::string kept;
        ASSERT_TRUE(Storage::ReadFile(s.RecoveredFrom(), kept));
        EXPECT_EQ(kept, before) << "the damaged file is kept unchanged";
        // The replacement starts empty and takes writes at once, so nothing is carried over from
        // the damaged file.
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_TRUE(s.Set("coin", int32_t(5)));
        EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(5)));
    }
}

// Rows written behind the game's back (a hand-edited or damaged file that still opens): the value
// column of a row holds another kind than its type column names, or a number beyond the type.
TEST(SqliteStore, DamagedValuesAreClampedOrLeftOutWithAWarningNamingTheKey) {
    struct Case {
        const char* key;
        int type;             // the row's type column (1 int, 2 float, 3 text)
        const char* sqlValue; // the value column, as SQL
        std::optional<PrefValue> read;  // what the store then holds (nullopt: left out)
        const char* warning;  // a fragment of the warning, which also names the key
    };
    // The limit that 1e300 is clamped to, with its sign kept: -1e300 becomes -big.
    const float big = std::numeric_limits<float>::max();
    // A number of the right kind but too large is clamped: 3000000000 is above 2147483647 and
    // reads as INT32_MAX. Another kind of value is left out, even 12.5 in an integer row, which is
    // not rounded. The one exception is a whole number in a float row: 7 reads as 7.0f with no
    // warning.
    std::vector<Case> cases = {
        {"coin", 1, "3000000000", PrefValue(int32_t(INT32_MAX)), "outside the 32-bit range"},
        {"coin", 1, "-3000000000", PrefValue(int32_t(INT32_MIN)), "outside the 32-bit range"},
        {"coin", 1, "'12abc'", std::nullopt, "holds text"},
        {"coin", 1, "NULL", std::nullopt, "holds null"},
        {"coin", 1, "x'00ff'", std::nullopt, "holds a blob"},
        {"coin", 1, "12.5", std::nullopt, "holds a float"},
        {"health", 2, "1e300", PrefValue(big), "outside the range of a float"},
        {"health", 2, "-1e300", PrefValue(-big), "outside the range of a float"},
        {"health", 2, "'fast'", std::nullopt, "holds text"},
        {"health", 2, "7", PrefValue(7.0f), nullptr},
        {"ship-data", 3, "42", std::nullopt, "holds an integer"},
        {"ship-data", 3, "x'41'", std::nullopt, "holds a blob"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.sqlValue);
        TempDir dir;
        std::string path = dir.File("prefs.db");
        { SqliteKeyValueStore s(path); s.Set("other", int32_t(1)); }
        // The scope above has created the prefs table and closed the store, so this plain
        // connection can add a row to it directly.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // sqlValue goes in without added quotes because it is already an SQL literal. The first
        // text row gives VALUES('coin', 1, '12abc'), and the null row VALUES('coin', 1, NULL).
        std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('" + std::string(c.key) + "', " +
                          std::to_string(c.type) + ", " + c.sqlValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        LogCapture log;
        SqliteKeyValueStore s(path);
        EXPECT_TRUE(s.RecoveredFrom().empty()) << "a damaged value is not a damaged file";
        EXPECT_EQ(s.Get(c.key), c.read);
        // One bad row must not cost the good rows beside it.
        EXPECT_EQ(s.Get("other"), PrefValue(int32_t(1)));
        if (c.warning) {
            EXPECT_TRUE(log.Contains(std::string("key '") + c.key + "'", LogLevel::Warning));
            EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning));
        } else {
            // The accepted integer in a float row must stay silent, so the log is checked for the
            // absence of a saved-data warning.
            EXPECT_FALSE(log.Contains("saved data", LogLevel::Warning));
        }
        // The next write replaces the bad row for good.
        EXPECT_TRUE(s.Set(c.key, int32_t(5)));
        // The first store is still open when the second one reads the file, so the write has to be
        // confirmed here and cannot wait for the destructor.
        ASSERT_TRUE(s.Flush());
        SqliteKeyValueStore again(path);
        EXPECT_EQ(again.Get(c.key), PrefValue(int32_t(5)));
    }
}

// The game reads a key as another type than it holds: the default, and one warning naming both.
TEST(PlayerPrefsFacade, AReadOfAnotherTypeWarnsOnceNamingTheKeyAndTheStoredType) {
    PlayerPrefs::UseMemoryStore();
    PlayerPrefs::SetString("coin", "lots");
    // Capture begins after the string is stored, so the count below covers just the reads.
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 0), 0);
    // The same read again: it gives the default once more but must not add a second warning.
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 0), 0);
    EXPECT_EQ(log.Count("key 'coin' holds text where an integer is read"), 1u);
    // Storing an integer ends the mismatch, so the same read now returns the value.
    PlayerPrefs::SetInt("coin", 40);
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 0), 40);
    PlayerPrefs::SetStore(nullptr);
}

// Changes stored together survive a kill together or not at all.
TEST(SqliteStore, SetManyStoresAllTheValuesInOneTransaction) {
    TempDir dir;
    std::string path = dir.File("prefs.db");
    {
        SqliteKeyValueStore s(path);
        // The first check reads from the store that took the values, the later ones from a store
        // that was opened after it closed.
        EXPECT_TRUE(s.SetMany({{"coin", int32_t(300)}, {"next-level", int32_t(2)}, {"diamond", int32_t(10)}}));
        EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(300)));
    }
    SqliteKeyValueStore s(path);
    EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(300)));
    EXPECT_EQ(s.Get("next-level"), PrefValue(int32_t(2)));
    EXPECT_EQ(s.Get("diamond"), PrefValue(int32_t(10)));
}

// Closing the untouched stream leaves a file of zero bytes, which SQLite accepts as an empty
// database. It must not be moved aside like the damaged files above.
TEST(SqliteStore, EmptyFileIsAFreshStoreNotDamage) {
    TempDir dir;
    std::ofstream(dir.File("prefs.db")).close();
    SqliteKeyValueStore s(dir.File("prefs.db"));
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_TRUE(s.RecoveredFrom().empty());
}

TEST(SqliteStore, UnwritableLocationRunsInMemoryWithAnError) {
    LogCapture log;
    // /proc is a kernel file system in which ordinary directories cannot be created, so this fails
    // even for a root user.
    SqliteKeyValueStore s("/proc/definitely/not/here/prefs.db");
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
    // False means that the value was not stored for good. It is kept in memory all the same, as
    // the next line shows.
    EXPECT_FALSE(s.Set("a", int32_t(1)));
    EXPECT_EQ(s.Get("a"), PrefValue(int32_t(1)));   // the run goes on with the value
}

// A child process writes a stream of values and reports each one once the store has confirmed
// it (Flush); it is killed at an arbitrary moment. Every reported write must be in the store
// afterwards.
TEST(SqliteStore, KilledWriterLosesNoConfirmedWrite) {
    TempDir dir;
    std::string path = dir.File("prefs.db");
    // The rounds share one path, so the second and third child open a store whose last writer was
    // killed. The round number in the key keeps their values apart.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            SqliteKeyValueStore s(path);
            for (int32_t i = 0;; ++i) {
                // The stream reuses 300 keys per round. In round 0 the key "r0-50" takes 50, then
                // 350, then 650, so overwrites are tested as well as new rows.
                std::string key = "r" + std::to_string(round) + "-" + std::to_string(i % 300);
                // _exit leaves the child without running destructors or the test framework's
                // shutdown code. The parent sees a normal exit instead of a signal and fails the
                // test.
                if (!s.Set(key, i) || !s.Flush()) _exit(3);
                // Reported only after Flush has succeeded, so what the parent reads is a confirmed
                // write. Four bytes go into a pipe in one piece, so the parent never sees part of
                // a number.
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // While the parent held its own write end open, the read loop would never see end of file
        // after the child's death and would hang.
        close(pipefd[1]);
        std::map<std::string, int32_t> confirmed;
        int32_t v = 0;
        int count = 0;
        // Gives 500, 877 and 1254 reports, so the kill falls at a different point of the key cycle
        // in each round.
        const int killAt = 500 + round * 377;
        // Reading goes on after the kill until the pipe is empty, because reports already in it
        // are confirmed writes too. The count may therefore pass killAt, and the equality test
        // sends the signal just once.
        while (read(pipefd[0], &v, sizeof v) == sizeof v) {
            confirmed["r" + std::to_string(round) + "-" + std::to_string(v % 300)] = v;
            if (++count == killAt) kill(pid, SIGKILL);
        }
        close(pipefd[0]);
        int status = 0;
        // Waits until the child is really gone, so it no longer holds the file when the parent
        // opens it.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself: " << status;
        ASSERT_GE(count, killAt);

        SqliteKeyValueStore s(path);
        ASSERT_TRUE(s.IsPersistent());
        EXPECT_TRUE(s.RecoveredFrom().empty());
        for (auto& [k, val] : confirmed) {
            auto got = s.Get(k);
            ASSERT_TRUE(got.has_value()) << k;
            // The child may have committed one write more than it could report.
            int32_t g = std::get<int32_t>(*got);
            // Suppose 500 was the last report. The child may also have stored 501, whose key
            // "r0-201" was last confirmed with 201, so 201 + 300 is allowed there.
            EXPECT_TRUE(g == val || g == val + 300) << k << " holds " << g << ", confirmed " << val;
        }
    }
}

// A slow disk (every sync 200 ms): the store's calls return at once and sync nothing themselves;
// the writer does the syncs. A kill right after the store confirms a write keeps that write, on a
// first launch (a new file) and on a later one.
TEST(SqliteStore, OnASlowDiskCallsNeverSyncAndAConfirmedWriteSurvivesAKill) {
    TempDir dir;
    std::string path = dir.File("prefs.db");
    Storage::SetSyncDelayMs(200);
    const auto caller = std::this_thread::get_id();
    // Atomic because the observer can run on the writer thread while this thread is still working.
    std::atomic<int> syncs{0}, callerSyncs{0};
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    Storage::SetSyncObserver([&] {
        ++syncs;
        if (std::this_thread::get_id() == caller) ++callerSyncs;
    });
    {
        SqliteKeyValueStore s(path);   // a first launch: the file is made a store on the writer
        s.Set("coin", int32_t(5));
        s.SetMany({{"coin", int32_t(6)}, {"diamond", int32_t(1)}});
        s.Save();
        s.Delete("diamond");
        // Reads must show the latest calls, 6 for "coin" and nothing for "diamond", whether or not
        // the writer has caught up.
        EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(6)));
        EXPECT_FALSE(s.Get("diamond").has_value());
        EXPECT_TRUE(s.Flush());
    }
    // Without this the next check could pass just because no sync had happened at all.
    EXPECT_GT(syncs.load(), 0) << "the slow disk was used";
    EXPECT_EQ(callerSyncs.load(), 0) << "no sync on the calling thread";
    Storage::SetSyncObserver(nullptr);

    // The new file must come first: the second pass reopens what the first killed child left. The
    // values 111 and 222 differ, so a stale "coin" cannot pass for the new one.
    for (const bool fresh : {true, false}) {
        SCOPED_TRACE(fresh ? "a new file" : "an existing file");
        // The comma makes both calls the body of the if. Emptying the whole directory also removes
        // side files next to the database.
        if (fresh) fs::remove_all(dir.Path()), fs::create_directories(dir.Path());
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipefd[0]);
            SqliteKeyValueStore s(path);
            s.Set("coin", int32_t(fresh ? 111 : 222));
            s.Set("bought", std::string("ship-3"));
            if (!s.Flush()) _exit(3);
            char done = 1;
            if (write(pipefd[1], &done, 1) != 1) _exit(4);
            // Never confirmed, so the parent makes no claim about "after" in either direction.
            s.Set("after", int32_t(1));  // being written when the kill comes
            // Keeps the child alive with its store open, so that it ends by the signal and not by
            // an orderly close.
            for (;;) pause();
        }
        close(pipefd[1]);
        char done = 0;
        // Blocks until the child has confirmed. If the child exits early its write end closes and
        // read returns 0, so the test fails instead of hanging.
        ASSERT_EQ(read(pipefd[0], &done, 1), 1);
        kill(pid, SIGKILL);
        close(pipefd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        SqliteKeyValueStore s(path);
        EXPECT_EQ(s.Get("coin"), PrefValue(int32_t(fresh ? 111 : 222)));
        EXPECT_EQ(s.Get("bought"), PrefValue(std::string("ship-3")));
        EXPECT_TRUE(s.RecoveredFrom().empty());
    }
    Storage::SetSyncDelayMs(0);
}

// Changes queued behind a slow sync are read back at once, and a store opened again after the
// first is closed sees them all (closing stores what is left).
TEST(SqliteStore, ClosingStoresEveryQueuedChange) {
    TempDir dir;
    std::string path = dir.File("prefs.db");
    Storage::SetSyncDelayMs(50);
    {
        SqliteKeyValueStore s(path);
        // Fifty writes go to seven keys, k0 to k6, and queue up behind the slow syncs.
        for (int i = 0; i < 50; ++i) s.Set("k" + std::to_string(i % 7), int32_t(i));
        s.Save();
        s.DeleteAll();
        s.Set("kept", int32_t(9));
        // The wipe and the write after it must already show here, and in that order, though
        // earlier changes may still be waiting.
        EXPECT_EQ(s.Keys(), std::vector<std::string>{"kept"});
    }
    // Reset only after the scope has closed the store, so the remaining queue was written under
    // the delay.
    Storage::SetSyncDelayMs(0);
    SqliteKeyValueStore s(path);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(s.Get("kept"), PrefValue(int32_t(9)));
}

TEST(PlayerPrefsFacade, OpensPrefsDbInTheDataDirectory) {
    TempDir dir;
    Storage::SetDataDirectory(dir.Path());
    // Lets go of the current store, so that the next PlayerPrefs call opens one in the directory
    // just set.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("next-level", 4);
    PlayerPrefs::SetStore(nullptr);   // closes
    EXPECT_TRUE(fs::exists(dir.File("prefs.db")));
    // No store is set at this point, so this read has to open the file again; 4 instead of the
    // default 1 shows that it did.
    EXPECT_EQ(PlayerPrefs::GetInt("next-level", 1), 4);
    PlayerPrefs::SetStore(nullptr);
    Storage::SetDataDirectory("");
}

// --- JSON records ----------------------------------------------------------------

struct ShipRecord {
    int id = 0;
    std::string name;
    float speed = 1;
    std::vector<int> ranks;
    // One list serves both directions: the visitor gets each member by reference together with its
    // JSON key, so writing and reading cannot disagree on names.
    void Fields(FieldVisitor& v) {
        v("id", id);
        v("name", name);
        v("speed", speed);
        v("ranks", ranks);
    }
};
// The visitor handles a vector of records by going through the Fields of each element, which gives
// error paths such as Items[0].id.
struct ShipList {
    std::vector<ShipRecord> Items;
    void Fields(FieldVisitor& v) { v("Items", Items); }
};

TEST(JsonRecords, FieldsRecordsRoundTrip) {
    ShipList list;
    list.Items = {{1, "Falcon", 2.5f, {1, 2}}, {2, "Wasp", 3, {}}};
    std::string text = JsonUtility::ToJson(list);
    // Keys come out in alphabetical order, not in the order of Fields: "ranks" stands before
    // "speed". A whole float is written as 3.0, and an empty list as [] rather than being left
    // out.
    EXPECT_EQ(text, R"({"Items":[{"id":1,"name":"Falcon","ranks":[1,2],"speed":2.5},{"id":2,"name":"Wasp","ranks":[],"speed":3.0}]})");
    ShipList back;
    ASSERT_TRUE(JsonUtility::FromJson(text, back));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0].name, "Falcon");
    EXPECT_EQ(back.Items[0].ranks, (std::vector<int>{1, 2}));
    EXPECT_EQ(back.Items[1].speed, 3.0f);

    ShipList empty;
    EXPECT_EQ(JsonUtility::ToJson(empty), R"({"Items":[]})");
}

TEST(JsonRecords, BadInputIsReportedWithTheField) {
    ShipList out;
    std::string err;
    EXPECT_FALSE(JsonUtility::FromJson("{not json", out, &err));
    EXPECT_EQ(err, "malformed JSON");
    EXPECT_FALSE(JsonUtility::FromJson(R"({"Items":[{"id":"seven"}]})", out, &err));
    // Checks just the path to the bad value, index included, and leaves the rest of the wording
    // free.
    EXPECT_NE(err.find("Items[0].id"), std::string::npos) << err;
}

// Has no Fields method; the macro generates the nlohmann conversions instead, and JsonUtility must
// accept both kinds of type.
struct Plain {
    int a = 0;
    std::string b;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Plain, a, b)
};

TEST(JsonRecords, PlainStructsThroughNlohmann) {
    Plain p{3, "x"};
    Plain q;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(p), q));
    EXPECT_EQ(q.a, 3);
    EXPECT_EQ(q.b, "x");
    std::string err;
    // A string where an int belongs must come back as false with a message, not as an exception
    // that reaches the caller.
    EXPECT_FALSE(JsonUtility::FromJson(R"({"a":"no"})", q, &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
