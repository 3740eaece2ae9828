/*
 * Checks that a key-value settings store on SQLite keeps its values through reopening, a killed
 * process, failed writes and damaged files. The fixture supplies a temporary folder, a path and a
 * log capture; tests open stores in inner scopes, because closing one and opening another on the
 * same path is how persistence is proved. A second, raw connection plants odd rows, holds locks
 * and reads what has really been committed. Log lines are drained with Take between steps, so a
 * count covers only what happened since the last drain.
 */
#include "platform/SqliteSettingsStore.hpp"

#include "core/Log.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kerbside {
namespace {

using Bytes = std::string;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the non-empty bytes it is compared to.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes on return, so the bytes are handed over
// before a store opens the path.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the file name without a separator: settings.sqlite3 and -wal give
// settings.sqlite3-wal, the name SQLite uses for its journal.
std::filesystem::path Beside(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// The lines the log gets while it exists.
class CapturedLog {
public:
    CapturedLog() {
        // The sink holds this object's address, so the capture must stay where it was built for as
        // long as it is installed.
        Log::SetSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    // Detaches the sink before m_lines is destroyed; otherwise a later log line would be pushed
    // into a dead vector.
    ~CapturedLog() { Log::SetSink(nullptr); }
    // The lines so far, leaving the capture empty.
    std::vector<std::string> Take() { return std::exchange(m_lines, {}); }

private:
    std::vector<std::string> m_lines;
};

// A second, plain connection to the same file: the view of anyone else looking at it.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path) {
        // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }

    void Execute(const std::string& sql) {
        char* error = nullptr;
        // Runs every statement in the string, separated by semicolons. A failure is recorded with
        // SQLite's message, but the test goes on.
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        // SQLite allocated the message, so SQLite must free it; a null pointer is fine here.
        sqlite3_free(error);
    }
    // Gives the first column of the first row as text. No row gives an empty optional, while an
    // SQL null gives the word NULL, so the two can be told apart.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        std::optional<std::string> result;
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Copies the text, since SQLite's buffer is gone once the statement is finalized.
            result = text != nullptr ? text : "NULL";
        }
        // Also ends the read. A statement left open would keep its old snapshot, and later queries
        // could miss what the store has since committed.
        sqlite3_finalize(statement);
        return result;
    }
    // Counts, from now on, every row that any connection inserts, updates or deletes in kv - even a
    // rewrite with identical bytes, which SQLite itself would not put in the journal.
    void CountWritesToKv() {
        // Triggers are stored in the database itself, so they also fire for the store's
        // connection. A REPLACE counts as one insert, because SQLite fires delete triggers for the
        // replaced row only when recursive triggers are on.
        Execute("CREATE TABLE kv_writes(n INTEGER); INSERT INTO kv_writes VALUES(0);"
                "CREATE TRIGGER kv_inserted AFTER INSERT ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;"
                "CREATE TRIGGER kv_updated AFTER UPDATE ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;"
                "CREATE TRIGGER kv_deleted AFTER DELETE ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;");
    }
    // Gives -1 when the counter row is missing, which no real count can be.
    int WritesToKv() { return std::stoi(Text("SELECT n FROM kv_writes").value_or("-1")); }
    // Binds the value as a parameter, because SQL has no literal for NaN.
    void InsertReal(const std::string& key, double value) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(statement, 2, value);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
    }

private:
    sqlite3* m_db = nullptr;
};

class SqliteSettingsStoreTest : public testing::Test {
protected:
    // Declared first because path is built from it. Members are destroyed in reverse order, so the
    // log sink is detached before the folder goes.
    TempDir dir;
    std::filesystem::path path = dir / "settings.sqlite3";
    CapturedLog log;

    // A real settings file with enough rows to span several pages, closed cleanly (no journal left).
    Bytes HealthySettingsFile() {
        {
            SqliteSettingsStore store(path);
            for (int i = 0; i < 300; ++i) {
                // The long keys are there for bulk: 300 rows of about 30 characters each fill more
                // than two pages of 4096 bytes.
                store.SetInt("district table entry number " + std::to_string(i), i);
            }
        }
        // The last connection to close folds the journal into the main file and removes it. If it
        // were still there, the bytes read next could lack some rows.
        EXPECT_FALSE(std::filesystem::exists(Beside(path, "-wal")));
        Bytes bytes = ReadBytes(path);
        // Leaves the path free, so the caller gets only the bytes to damage and write back.
        std::filesystem::remove(path);
        return bytes;
    }

    // A valid database whose kv table has other columns than the store's. Works once per test,
    // since creating the table a second time in the same file would fail.
    Bytes ForeignDatabase() {
        const std::filesystem::path foreign = dir / "foreign.sqlite3";
        {
            RawDatabase raw(foreign);
            raw.Execute("CREATE TABLE kv(name TEXT, amount REAL); INSERT INTO kv VALUES('Coin', 3.5)");
        }
        return ReadBytes(foreign);
    }
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveReopeningAndNormalUseLogsNothing) {
    {
        SqliteSettingsStore store(path);
        EXPECT_TRUE(store.IsSaving());
        store.SetInt("Coin", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int
        // cannot be a single literal.
        store.SetInt("Cord", -2147483647 - 1);
        store.SetInt("rayonFirst", 1);
        store.SetInt("textSchet", 3);
        store.SetFloat("proidDistance", -0.f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negative", -273.15f);
        store.DeleteKey("textSchet");
    }
    SqliteSettingsStore reopened(path);
    // Covers both openings and all the writes between them.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(reopened.GetInt("Coin"), 2147483647);
    EXPECT_EQ(reopened.GetInt("Cord"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetInt("rayonFirst"), 1);
    EXPECT_FALSE(reopened.HasKey("textSchet"));
    // Zero and minus zero compare equal, so the sign bit is checked. The default is positive,
    // which makes a lost key fail as well.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("proidDistance", 1.f)));
    EXPECT_EQ(reopened.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reopened.GetFloat("negative"), -273.15f);
    // A number saved as an int is not converted when read as a float: the default of 6 comes back,
    // not 2147483647.
    EXPECT_EQ(reopened.GetFloat("Coin", 6.f), 6.f);
}

TEST_F(SqliteSettingsStoreTest, DeleteAllSurvivesReopening) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 90);
        store.SetFloat("proidDistance", 3.f);
        store.DeleteAll();
        // Written after the wipe, to show that DeleteAll removes the earlier rows without touching
        // later ones.
        store.SetInt("Reclam", 1);
    }
    SqliteSettingsStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("Coin"));
    EXPECT_FALSE(reopened.HasKey("proidDistance"));
    EXPECT_EQ(reopened.GetInt("Reclam"), 1);
}

TEST_F(SqliteSettingsStoreTest, CreatesTheMissingFoldersOfItsPath) {
    const std::filesystem::path nested = dir / "share" / "kerbside" / "settings.sqlite3";
    {
        SqliteSettingsStore store(nested);
        EXPECT_TRUE(store.IsSaving());
        store.SetInt("Coin", 12);
    }
    // The temporary store opens, reads and closes within this line.
    EXPECT_EQ(SqliteSettingsStore(nested).GetInt("Coin"), 12);
}

TEST_F(SqliteSettingsStoreTest, TheFileHoldsTypedValuesInAWriteAheadLoggedKvTable) {
    SqliteSettingsStore store(path);
    store.SetInt("Coin", 10);
    store.SetFloat("proidDistance", 2.f);
    // Opened while the store is still open, so what it reads has been committed without waiting
    // for a close.
    RawDatabase raw(path);
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    const std::string schema = raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'kv'").value_or("");
    EXPECT_NE(schema.find("k TEXT PRIMARY KEY"), std::string::npos) << schema;
    EXPECT_NE(schema.find("WITHOUT ROWID"), std::string::npos) << schema;
    // The column type records which setter was used. A float of 2 stays real 2.0 and does not turn
    // into integer 2, so the two kinds remain distinct in the file.
    EXPECT_EQ(raw.Text("SELECT typeof(v) || ' ' || v FROM kv WHERE k = 'Coin'"), "integer 10");
    EXPECT_EQ(raw.Text("SELECT typeof(v) || ' ' || v FROM kv WHERE k = 'proidDistance'"), "real 2.0");
}

// One scenario: first sets up the starting value and then is the write being measured. rowsWritten
// is the total over three repeats of then, so 1 means that the first repeat reached the disk and
// the other two did not.
struct RewriteCase {
    const char* name;
    std::function<void(SettingsStore&)> first;
    std::function<void(SettingsStore&)> then;
    int rowsWritten;
};

TEST_F(SqliteSettingsStoreTest, OnlyAChangedValueReachesTheDisk) {
    // The float cases rule out a plain == as the test for change: it would call 0 and -0 the same
    // and drop a needed write, and it would call NaN different from itself and write on every
    // repeat.
    const std::vector<RewriteCase> cases = {
        {"the same int", [](SettingsStore& s) { s.SetInt("ForInter", 5); },
         [](SettingsStore& s) { s.SetInt("ForInter", 5); }, 0},
        {"the same float", [](SettingsStore& s) { s.SetFloat("proidDistance", 41.5f); },
         [](SettingsStore& s) { s.SetFloat("proidDistance", 41.5f); }, 0},
        {"a NaN to a missing key", [](SettingsStore& s) { s.DeleteKey("proidDistance"); },
         [](SettingsStore& s) { s.SetFloat("proidDistance", std::numeric_limits<float>::quiet_NaN()); }, 0},
        {"another int", [](SettingsStore& s) { s.SetInt("ForInter", 5); },
         [](SettingsStore& s) { s.SetInt("ForInter", 6); }, 1},
        {"another float", [](SettingsStore& s) { s.SetFloat("proidDistance", 41.5f); },
         [](SettingsStore& s) { s.SetFloat("proidDistance", 41.75f); }, 1},
        {"the same number as a float", [](SettingsStore& s) { s.SetInt("forSwitch", 1); },
         [](SettingsStore& s) { s.SetFloat("forSwitch", 1.f); }, 1},
        {"zero with the other sign", [](SettingsStore& s) { s.SetFloat("proidDistance", 0.f); },
         [](SettingsStore& s) { s.SetFloat("proidDistance", -0.f); }, 1},
        {"a NaN over a value", [](SettingsStore& s) { s.SetFloat("proidDistance", 1.f); },
         [](SettingsStore& s) { s.SetFloat("proidDistance", std::numeric_limits<float>::quiet_NaN()); }, 1},
    };
    SqliteSettingsStore store(path);
    store.SetInt("Coin", 10);
    RawDatabase observer(path);
    // Must follow the store's construction, because the triggers need the kv table to exist.
    observer.CountWritesToKv();
    for (const RewriteCase& rewrite : cases) {
        SCOPED_TRACE(rewrite.name);
        rewrite.first(store);
        // Taken after the setup step, so that step's own writes are left out of the difference.
        const int before = observer.WritesToKv();
        // As a rule that writes every frame would.
        for (int frame = 0; frame < 3; ++frame) {
            rewrite.then(store);
        }
        EXPECT_EQ(observer.WritesToKv() - before, rewrite.rowsWritten);
    }
}

TEST_F(SqliteSettingsStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    // The pipe tells the parent when the child's setters have returned, so the kill cannot come
    // too early.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(pipeEnds[0]);
        // Opened after the fork, in the child alone, because an SQLite connection must not be
        // carried across a fork.
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 4321);
        store.SetFloat("proidDistance", 87.25f);
        const char written = 1;
        if (write(pipeEnds[1], &written, 1) != 1) {
            // Leaves without running destructors, as a normal exit from here would run the
            // parent's test cleanup in the child.
            _exit(1);
        }
        // Keeps the store open until the kill. The loop is needed because pause returns after a
        // handled signal.
        for (;;) {
            pause();
        }
    }
    // While the parent held this end open, read would block forever if the child died early. With
    // it closed, read returns 0 in that case.
    close(pipeEnds[1]);
    char written = 0;
    const ssize_t got = read(pipeEnds[0], &written, 1);
    close(pipeEnds[0]);
    // Comes before the assertions on purpose: if one of them returned first, the paused child
    // would be left running.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the file is opened
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child did not get to write";
    // Death by this signal shows the child was still holding its store open and had not exited by
    // itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The store never closed, so its values can only be in the journal it left behind.
    EXPECT_TRUE(std::filesystem::exists(Beside(path, "-wal")));

    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Coin"), 4321);
    EXPECT_EQ(reopened.GetFloat("proidDistance"), 87.25f);
}

// One kind of damage: contents builds the main file, if need be from healthy bytes, and journal,
// when present, is placed beside it as the -wal file.
struct DamagedFile {
    const char* name;
    std::function<Bytes(const Bytes& healthy)> contents;
    std::optional<Bytes> journal;
};

Bytes RandomBytes(std::size_t size) {
    // A fixed seed gives the same bytes on every run, so a failing case can be repeated.
    std::mt19937 generator(20240611);
    Bytes bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

// Takes bytes by value, so the caller's healthy copy stays intact for the next case. The size is
// unchanged as long as the patch ends inside the data.
Bytes Overwritten(Bytes bytes, std::size_t at, const Bytes& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

TEST_F(SqliteSettingsStoreTest, AnUnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
    // Cuts and patches are placed by page, with pages of 4096 bytes: offset 4096 starts the second
    // page and 2 * 4096 + 100 lies in the third. Byte strings that contain zeros are built with an
    // explicit length, since they would otherwise end at the first zero.
    const std::vector<DamagedFile> cases = {
        {"text instead of a database", [](const Bytes&) { return Bytes(200, 'x') + "\nCoin=500\n"; }, {}},
        {"random bytes", [](const Bytes&) { return RandomBytes(8192); }, {}},
        {"random bytes with a journal beside them", [](const Bytes&) { return RandomBytes(4096); },
         RandomBytes(1000)},
        {"a database with its header scrambled",
         [](const Bytes& healthy) { return Overwritten(healthy, 0, "Not a database!"); },
         {}},
        {"a database cut off in the middle",
         [](const Bytes& healthy) { return healthy.substr(0, healthy.size() / 2 + 100); },
         {}},
        {"a database cut off after its header page",
         [](const Bytes& healthy) { return healthy.substr(0, 4096 + 10); },
         {}},
        {"a database with a page overwritten",
         [](const Bytes& healthy) { return Overwritten(healthy, 4096, Bytes(4096, '\xa5')); },
         {}},
        {"a database with cells overwritten",
         [](const Bytes& healthy) { return Overwritten(healthy, 2 * 4096 + 100, RandomBytes(1024)); },
         {}},
        {"another program's database with a table of the same name",
         [this](const Bytes&) { return ForeignDatabase(); },
         {}},
        // Reads fine, but the next write would reuse a page that still holds settings.
        {"a database whose free-page list points into its data",
         [](const Bytes& healthy) { return Overwritten(healthy, 32, Bytes("\0\0\0\3\0\0\0\1", 8)); },
         {}},
    };
    const Bytes healthy = HealthySettingsFile();
    // Makes sure the patches land inside existing pages. The furthest one ends at 8192 + 100 +
    // 1024 = 9316, below 12288.
    ASSERT_GT(healthy.size(), 3u * 4096u);
    for (const DamagedFile& damage : cases) {
        SCOPED_TRACE(damage.name);
        const Bytes contents = damage.contents(healthy);
        WriteBytes(path, contents);
        if (damage.journal) {
            WriteBytes(Beside(path, "-wal"), *damage.journal);
        }

        {
            SqliteSettingsStore store(path);
            const std::vector<std::string> lines = log.Take();
            // An assertion and not an expectation, because the next line reads lines[0].
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(path.string() + ".damaged"), std::string::npos) << lines[0];
            EXPECT_TRUE(store.IsSaving());
            EXPECT_EQ(store.GetInt("Coin", 10), 10);
            // Nothing is salvaged from the damaged file, even where some of its rows might still
            // be readable.
            EXPECT_FALSE(store.HasKey("district table entry number 1"));
            // Goes into the fresh file that took the old one's place, and is read back after a
            // reopen below.
            store.SetInt("Coin", 77);
        }
        EXPECT_TRUE(ReadBytes(Beside(path, ".damaged")) == contents) << "the damaged file was changed";
        if (damage.journal) {
            // The journal moves along under the matching name. Left beside the original path, it
            // would sit where SQLite looks for the new file's journal.
            EXPECT_TRUE(ReadBytes(Beside(path, ".damaged-wal")) == *damage.journal)
                << "its journal was changed";
        }
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin", 10), 77);
        // The reopened file is healthy, so the damage is reported once and not at every start.
        EXPECT_TRUE(log.Take().empty());

        // The cases share one path, so everything a case may leave behind is removed. Removing a
        // file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm", ".damaged", ".damaged-wal", ".damaged-shm"}) {
            std::filesystem::remove(Beside(path, suffix));
        }
    }
}

TEST_F(SqliteSettingsStoreTest, AnUnreadableFileThatCannotBeMovedIsLeftUntouched) {
    const Bytes garbage = RandomBytes(4096);
    WriteBytes(path, garbage);
    // A folder in the way of the rename.
    std::filesystem::create_directories(Beside(path, ".damaged") / "occupied");

    {
        SqliteSettingsStore store(path);
        EXPECT_EQ(log.Take().size(), 1u);
        // With the move refused, the store gives up saving instead of writing over a file it could
        // not read.
        EXPECT_FALSE(store.IsSaving());
        store.SetInt("Coin", 15);
        EXPECT_EQ(store.GetInt("Coin"), 15);
    }
    // Compared after the store has closed, so closing does not write the pending value either.
    EXPECT_TRUE(ReadBytes(path) == garbage) << "the file was changed";
}

struct UnusableValue {
    const char* name;
    std::function<void(RawDatabase&)> store;
};

TEST_F(SqliteSettingsStoreTest, AnUnusableValueReadsAsItsDefaultAndTheRestIsKept) {
    // The integer cases sit one step outside the int range on either side, and 1e300 is far above
    // the largest float, about 3.4e38.
    const std::vector<UnusableValue> cases = {
        {"text", [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', '1')"); }},
        {"a blob", [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', x'01000000')"); }},
        {"null", [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', NULL)"); }},
        {"a NaN, which SQLite keeps as NULL",
         [](RawDatabase& raw) { raw.InsertReal("rayonFirst", std::numeric_limits<double>::quiet_NaN()); }},
        {"an int too large",
         [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', 2147483648)"); }},
        {"an int too small",
         [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', -2147483649)"); }},
        {"a real beyond a float",
         [](RawDatabase& raw) { raw.Execute("INSERT INTO kv VALUES('rayonFirst', 1e300)"); }},
    };
    for (const UnusableValue& unusable : cases) {
        SCOPED_TRACE(unusable.name);
        {
            SqliteSettingsStore store(path);
            // The round before left rayonFirst = 1 in the same file. Without this the plain INSERT
            // below would break the primary key.
            store.DeleteAll();
            store.SetInt("Coin", 42);
            store.SetFloat("proidDistance", 1.5f);
        }
        {
            RawDatabase raw(path);
            unusable.store(raw);
        }

        {
            SqliteSettingsStore store(path);
            // Since the first store logs nothing, the single line comes from this opening and
            // concerns the one bad row.
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("\"rayonFirst\""), std::string::npos) << lines[0];
            EXPECT_TRUE(store.IsSaving());
            EXPECT_EQ(store.GetInt("rayonFirst", 0), 0);
            EXPECT_EQ(store.GetFloat("rayonFirst", 2.f), 2.f);
            EXPECT_FALSE(store.HasKey("rayonFirst"));
            EXPECT_EQ(store.GetInt("Coin"), 42);
            EXPECT_EQ(store.GetFloat("proidDistance"), 1.5f);
            // The bad row is still in the table, so this write has to replace it and not merely
            // add a key.
            store.SetInt("rayonFirst", 1);
        }
        // One bad value does not make the whole file damaged, so it stays in place and the other
        // settings survive.
        EXPECT_FALSE(std::filesystem::exists(Beside(path, ".damaged")));
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("rayonFirst"), 1);
        EXPECT_TRUE(log.Take().empty());
    }
}

TEST_F(SqliteSettingsStoreTest, DeletingAKeyWithAnUnusableValueRemovesItsRow) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 42);
    }
    RawDatabase raw(path);
    raw.Execute("INSERT INTO kv VALUES('Cord', 'a lot')");
    {
        SqliteSettingsStore store(path);
        // The store treats this key as absent, yet the delete has to reach the table; otherwise
        // the row would be reported again at every start.
        store.DeleteKey("Cord");
    }
    // Drops the report about the bad row, so the check after the next opening sees new lines only.
    log.Take();
    EXPECT_TRUE(SqliteSettingsStore(path).IsSaving());
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM kv WHERE k = 'Cord'"), "0");
    EXPECT_EQ(raw.Text("SELECT v FROM kv WHERE k = 'Coin'"), "42");
}

struct Retry {
    const char* name;
    std::function<void(SqliteSettingsStore&)> nextWrite;
};

// Each round saves Coin = 1, locks the file and sets 5, which fails. After the unlock the disk
// still holds 1, and the next call of any kind brings both waiting values to it.
TEST_F(SqliteSettingsStoreTest, AFailedWriteKeepsTheValueAndIsSavedWithTheNextWrite) {
    const std::vector<Retry> retries = {
        {"another key", [](SqliteSettingsStore& store) { store.SetInt("ForInter", 3); }},
        {"the same value again", [](SqliteSettingsStore& store) { store.SetInt("Coin", 5); }},
        {"a delete of a missing key", [](SqliteSettingsStore& store) { store.DeleteKey("Cord"); }},
    };
    for (const Retry& retry : retries) {
        SCOPED_TRACE(retry.name);
        // Starts each round on a new file. The connections of the round before have already closed
        // by then.
        std::filesystem::remove(path);
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 1);
        RawDatabase other(path);
        // Takes the write lock, so the store cannot commit until this transaction ends.
        other.Execute("BEGIN EXCLUSIVE");

        log.Take();
        store.SetInt("Coin", 5);
        store.SetFloat("proidDistance", 9.5f);
        const std::vector<std::string> lines = log.Take();
        // Two writes failed but only one line is logged, so a long outage does not flood the log.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot save"), std::string::npos) << lines[0];
        EXPECT_EQ(store.GetInt("Coin"), 5);
        EXPECT_EQ(store.GetFloat("proidDistance"), 9.5f);

        other.Execute("COMMIT");
        // Releasing the lock alone saves nothing: the store does not retry until it is called
        // again.
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'Coin'"), "1");
        // Two of the retries change nothing themselves, a repeated value and a delete of a missing
        // key, so the store must look for unsaved values before it skips a call as needless.
        retry.nextWrite(store);
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'Coin'"), "5");
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'proidDistance'"), "9.5");
    }
}

TEST_F(SqliteSettingsStoreTest, AFailedWriteIsSavedWhenTheStoreCloses) {
    {
        SqliteSettingsStore store(path);
        RawDatabase other(path);
        other.Execute("BEGIN EXCLUSIVE");
        store.SetInt("Coin", 5);
        // Unlocks before the store is destroyed. No setter is called after this, so the closing
        // store has to save the value by itself.
        other.Execute("COMMIT");
    }
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 5);
}

TEST_F(SqliteSettingsStoreTest, WithNoPlaceForTheFileTheStoreKeepsValuesInMemory) {
    // A plain file stands where the path needs a folder, so the folder cannot be created.
    WriteBytes(dir / "a file", "not a folder");
    const std::filesystem::path impossible = dir / "a file" / "settings.sqlite3";
    SqliteSettingsStore store(impossible);
    EXPECT_EQ(log.Take().size(), 1u);
    EXPECT_FALSE(store.IsSaving());
    store.SetInt("Coin", 20);
    store.SetFloat("proidDistance", 4.f);
    store.DeleteKey("Reclam");
    EXPECT_EQ(store.GetInt("Coin"), 20);
    EXPECT_EQ(store.GetFloat("proidDistance"), 4.f);
    EXPECT_EQ(ReadBytes(dir / "a file"), "not a folder");
}

// An empty optional means the variable is unset, which differs from set to an empty string; both
// forms appear among the cases.
struct Environment {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::filesystem::path expected;
};

// Sets environment variables for one test and puts the old ones back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string right away, because setenv and unsetenv may invalidate the
            // pointer getenv returned.
            m_old = old;
        }
        Set(value);
    }
    // If the variable did not exist before, m_old is empty and Set removes it again.
    ~ScopedVariable() { Set(m_old); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SqliteSettingsStoreDefaultPath, FollowsTheXdgDataFolder) {
    // Only an absolute data home is used. An unset, empty or relative one falls back to
    // .local/share under the home folder.
    const std::vector<Environment> cases = {
        {"data home set", "/data/xdg", "/home/player", "/data/xdg/kerbside/settings.sqlite3"},
        {"data home unset", std::nullopt, "/home/player",
         "/home/player/.local/share/kerbside/settings.sqlite3"},
        {"data home empty", "", "/home/player", "/home/player/.local/share/kerbside/settings.sqlite3"},
        {"data home relative", "data", "/home/player", "/home/player/.local/share/kerbside/settings.sqlite3"},
    };
    for (const Environment& environment : cases) {
        SCOPED_TRACE(environment.name);
        ScopedVariable dataHome("XDG_DATA_HOME", environment.dataHome);
        ScopedVariable home("HOME", environment.home);
        // The variables change between rounds of one process, so DefaultPath has to read them on
        // every call and must not keep an earlier answer.
        EXPECT_EQ(SqliteSettingsStore::DefaultPath(), environment.expected);
    }
}

} // namespace
} // namespace kerbside
