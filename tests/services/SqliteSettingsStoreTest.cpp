/*
 * Checks what the SQLite store promises about its file: what is written and when, what survives a
 * crash, and what happens to files that are damaged, locked, foreign or out of reach. Values are
 * set in memory first and reach the file later from a writer thread, so a test that looks at the
 * file calls Flush, closes the store or polls. A second plain SQLite connection shows what is on
 * disk, forked child processes stand for crashes and for programs holding the lock, and captured
 * log lines show what the player would be told. Many tests loop over cases on one path and clear
 * the files themselves between passes.
 */
#include "services/SqliteSettingsStore.hpp"

#include "core/Log.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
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
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbside {
namespace {

using Bytes = std::string;

// A file that does not exist gives an empty string: the stream fails to open and the iterators
// meet at once. One test below relies on this to say that a file is absent.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // Truncation matters when a path is reused, or the tail of longer earlier contents would stay
    // behind the new ones.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path Beside(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    // The += joins the text to the file name without a separator, giving settings.sqlite3-wal; the
    // / operator would give a file inside a folder.
    result += suffix;
    return result;
}

// The lines the log gets while it exists.
class CapturedLog {
  public:
    CapturedLog() {
        // The sink holds this object's address, so the object must stay where it is until its
        // destructor clears the sink.
        Log::SetSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    // Clears the sink and does not bring back an earlier one, so captures cannot be nested.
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
        // Creates the database when the path does not exist yet, which the tests that build
        // foreign or odd files rely on.
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }

    void Execute(const std::string& sql) {
        char* error = nullptr;
        // A failing statement is reported with SQLite's own message. That message is allocated by
        // SQLite and must go back through sqlite3_free, which accepts null when there was no
        // error.
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    }
    // Gives the first column of the first row as text, so the integer 5 reads as "5". No row gives
    // an empty optional, while a stored SQL NULL gives the word NULL, so the two can be told
    // apart.
    std::optional<std::string> Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        std::optional<std::string> result;
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied into the result before then.
            result = text != nullptr ? text : "NULL";
        }
        sqlite3_finalize(statement);
        return result;
    }
    // Counts, from now on, every row that any connection inserts, updates or deletes in kv - even a
    // rewrite with identical bytes, which SQLite itself would not put in the journal.
    void CountWritesToKv() {
        // The counter and the triggers become part of the file's schema, so they fire for the
        // store's connection as well as for this one. The kv table must already exist, or the
        // triggers cannot be created.
        Execute("CREATE TABLE kv_writes(n INTEGER); INSERT INTO kv_writes VALUES(0);"
                "CREATE TRIGGER kv_inserted AFTER INSERT ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;"
                "CREATE TRIGGER kv_updated AFTER UPDATE ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;"
                "CREATE TRIGGER kv_deleted AFTER DELETE ON kv BEGIN UPDATE kv_writes SET n = n + 1; END;");
    }
    // Gives -1 when the counter row is missing, which no real count can be.
    int WritesToKv() { return std::stoi(Text("SELECT n FROM kv_writes").value_or("-1")); }
    // Binds the number instead of writing it into the SQL text, because SQL has no literal for
    // NaN. SQLITE_TRANSIENT makes SQLite take its own copy of the key.
    void InsertReal(const std::string& key, double value) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO kv(k, v) VALUES(?1, ?2)", -1, &statement,
                                     nullptr),
                  SQLITE_OK);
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
    // The order of the members matters: the path is built from the folder, and the log capture
    // comes last so that it ends first. Stores made inside a test body are gone before either.
    TempDir dir;
    std::filesystem::path path = dir / "settings.sqlite3";
    CapturedLog log;

    // A real settings file with enough rows to span several pages, closed cleanly (no journal left).
    Bytes HealthySettingsFile() {
        {
            SqliteSettingsStore store(path);
            // The long keys and 300 rows make the file large enough for damage to be aimed at its
            // second and third page.
            for (int i = 0; i < 300; ++i) {
                store.SetInt("district table entry number " + std::to_string(i), i);
            }
        }
        // Closing must have moved everything into the main file. If a write-ahead log were left,
        // the bytes read next would be an incomplete database.
        EXPECT_FALSE(std::filesystem::exists(Beside(path, "-wal")));
        Bytes bytes = ReadBytes(path);
        // Leaves the path free again; callers get only the bytes and write their own version of
        // them.
        std::filesystem::remove(path);
        return bytes;
    }

    Bytes ForeignDatabase() {
        const std::filesystem::path foreign = dir / "foreign.sqlite3";
        {
            // The table has the name the store uses but other columns. The inner scope closes the
            // connection, so the bytes are read from a finished file.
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
        // INT_MIN is spelled as a subtraction because 2147483648 does not fit an int, so negating
        // it would not be an int expression.
        store.SetInt("Cord", -2147483647 - 1);
        store.SetInt("rayonFirst", 1);
        store.SetInt("textSchet", 3);
        store.SetFloat("proidDistance", -0.f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negative", -273.15f);
        store.DeleteKey("textSchet");
    }
    SqliteSettingsStore reopened(path);
    // Covers both the first run and the reopening: neither may log a line when nothing is wrong.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(reopened.GetInt("Coin"), 2147483647);
    EXPECT_EQ(reopened.GetInt("Cord"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetInt("rayonFirst"), 1);
    EXPECT_FALSE(reopened.HasKey("textSchet"));
    // Only the sign bit tells -0.f from 0.f. The default is positive, so a missing key fails this
    // check too.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("proidDistance", 1.f)));
    EXPECT_EQ(reopened.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reopened.GetFloat("negative"), -273.15f);
    // The largest int has no exact float, the nearest being 2147483648, so it must read as the
    // default and not as a rounded number.
    EXPECT_EQ(reopened.GetFloat("Coin", 6.f), 6.f);
}

TEST_F(SqliteSettingsStoreTest, DeleteAllSurvivesReopening) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 90);
        store.SetFloat("proidDistance", 3.f);
        store.DeleteAll();
        // Set after the deletion and expected to survive, which fails if the two reach the file in
        // the wrong order.
        store.SetInt("Reclam", 1);
    }
    SqliteSettingsStore reopened(path);
    EXPECT_FALSE(reopened.HasKey("Coin"));
    EXPECT_FALSE(reopened.HasKey("proidDistance"));
    EXPECT_EQ(reopened.GetInt("Reclam"), 1);
}

TEST_F(SqliteSettingsStoreTest, CreatesTheMissingFoldersOfItsPath) {
    // Neither share nor kerbside exists yet; the store has to make both before it can open the
    // file.
    const std::filesystem::path nested = dir / "share" / "kerbside" / "settings.sqlite3";
    {
        SqliteSettingsStore store(nested);
        EXPECT_TRUE(store.IsSaving());
        store.SetInt("Coin", 12);
    }
    EXPECT_EQ(SqliteSettingsStore(nested).GetInt("Coin"), 12);
}

TEST_F(SqliteSettingsStoreTest, TheFileHoldsTypedValuesInAWriteAheadLoggedKvTable) {
    SqliteSettingsStore store(path);
    store.SetInt("Coin", 10);
    store.SetFloat("proidDistance", 2.f);
    // Changes wait for the writer, so without the flush the second connection could look too
    // early. The store stays open while it looks.
    ASSERT_TRUE(store.Flush());
    RawDatabase raw(path);
    // The journal mode is kept in the file, so another connection reads back what the store chose.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    const std::string schema = raw.Text("SELECT sql FROM sqlite_schema WHERE name = 'kv'").value_or("");
    EXPECT_NE(schema.find("k TEXT PRIMARY KEY"), std::string::npos) << schema;
    EXPECT_NE(schema.find("WITHOUT ROWID"), std::string::npos) << schema;
    // The stored type is checked along with the number, because it is what lets a reopened store
    // tell an int from a float.
    EXPECT_EQ(raw.Text("SELECT typeof(v) || ' ' || v FROM kv WHERE k = 'Coin'"), "integer 10");
    EXPECT_EQ(raw.Text("SELECT typeof(v) || ' ' || v FROM kv WHERE k = 'proidDistance'"), "real 2.0");
}

// One starting state and one repeated change. The row count is the total over all repeats of the
// change, not the count per repeat.
struct RewriteCase {
    const char* name;
    std::function<void(SettingsStore&)> first;
    std::function<void(SettingsStore&)> then;
    int rowsWritten;
};

TEST_F(SqliteSettingsStoreTest, OnlyAChangedValueReachesTheDisk) {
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
    // Committed before the triggers exist, so this first row is not part of the count and the kv
    // table is there to hang them on.
    ASSERT_TRUE(store.Flush());
    RawDatabase observer(path);
    observer.CountWritesToKv();
    for (const RewriteCase& rewrite : cases) {
        SCOPED_TRACE(rewrite.name);
        // The cases share one store and keys return from case to case, so each first sets up its
        // own state. It is flushed before the count is read, which keeps its cost out of the
        // difference.
        rewrite.first(store);
        ASSERT_TRUE(store.Flush());
        const int before = observer.WritesToKv();
        // As a rule that writes every frame would.
        for (int frame = 0; frame < 3; ++frame) {
            rewrite.then(store);
            ASSERT_TRUE(store.Flush());
        }
        // With another int, the first pass turns 5 into 6 and writes one row; the second and third
        // find 6 already there, so the total is 1 and not 3. Zero with the other sign counts as a
        // change, and a NaN over a value counts as one deleted row.
        EXPECT_EQ(observer.WritesToKv() - before, rewrite.rowsWritten);
    }
}

// Runs `play` on the store at `path` in a child process, lets `whileAlive` look on while the child
// lives, then kills the child with SIGKILL, as a crash would. False when the child did not get to the
// end of `play`.
bool PlayThenKill(const std::filesystem::path& path, const std::function<void(SqliteSettingsStore&)>& play,
                  const std::function<void()>& whileAlive) {
    // The pipe carries a single byte from the child to the parent, meaning that the play function
    // has returned.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    // The store is made after the fork and only in the child: a fork copies just the calling
    // thread, so a store made before it would have no writer thread in the child.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        SqliteSettingsStore store(path);
        play(store);
        const char played = 1;
        if (write(pipeEnds[1], &played, 1) != 1) {
            // Leaves without running destructors or exit handlers, which belong to the test
            // program in the parent.
            _exit(1);
        }
        // Keeps the store open, undestroyed, until the kill. A handled signal makes pause return,
        // hence the loop.
        for (;;) {
            pause();
        }
    }
    // The parent must drop its own copy of the write end. Otherwise a child that died early would
    // leave the read below waiting for ever instead of meeting the end of the pipe.
    close(pipeEnds[1]);
    char played = 0;
    // The read blocks until the byte arrives or the child is gone. A failed fork gives -1 and is
    // ruled out before reading.
    const bool gotThere = child > 0 && read(pipeEnds[0], &played, 1) == 1;
    close(pipeEnds[0]);
    if (gotThere) {
        whileAlive();
    }
    if (child > 0) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Reaps the child and confirms that the signal ended it, so the store cannot have closed
        // in an orderly way. When this returns the process and its locks are gone.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    return gotThere;
}

// Whether another connection comes to see `text` as the value of `key` within a generous while (this
// waits for the writer thread; it measures nothing).
bool FileComesToShow(const std::filesystem::path& path, const std::string& key, const std::string& text) {
    RawDatabase raw(path);
    // Up to 2000 tries with 10 ms between them, so about 20 seconds before it gives up. It returns
    // at the first match.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        // A row that is not there yet gives an empty optional, which compares unequal to the text,
        // so the loop goes on.
        if (raw.Text("SELECT v FROM kv WHERE k = '" + key + "'") == text) {
            return true;
        }
        usleep(10'000);
    }
    return false;
}

TEST_F(SqliteSettingsStoreTest, AFlushedWriteSurvivesTheProcessBeingKilledRightAfter) {
    const bool played = PlayThenKill(
        path,
        [](SqliteSettingsStore& store) {
            store.SetInt("Coin", 4321);
            store.SetFloat("proidDistance", 87.25f);
            // The result is not looked at here, since a failed expectation in the child would not
            // reach the parent's report. The parent sees a failed flush as missing values.
            store.Flush();
        },
        [] {});
    ASSERT_TRUE(played) << "the child did not get to write";
    // The store never closed, so its values can only be in the journal it left behind.
    EXPECT_TRUE(std::filesystem::exists(Beside(path, "-wal")));

    // Opening the file again has to bring in what is still in the write-ahead log.
    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Coin"), 4321);
    EXPECT_EQ(reopened.GetFloat("proidDistance"), 87.25f);
}

// Nothing waits in the frame, yet a change does not wait for a scene change either: the writer commits
// it on its own a moment later, so a kill loses only the changes of that last moment.
TEST_F(SqliteSettingsStoreTest, AnUnflushedWriteReachesTheDiskOnItsOwnAndSurvivesAKill) {
    // Set by the function that runs in the parent while the child lives. A change made by the play
    // function would stay in the child's own memory.
    bool reachedDisk = false;
    const bool played = PlayThenKill(
        path,
        [](SqliteSettingsStore& store) {
            // The second value must win over the first. Coin is set last, so once it shows in the
            // file the changes made before it are expected there too.
            store.SetInt("ForInter", 1);
            store.SetInt("ForInter", 2);
            store.SetInt("Coin", 4321);
        },
        [&] { reachedDisk = FileComesToShow(path, "Coin", "4321"); });
    ASSERT_TRUE(played) << "the child did not get to write";
    EXPECT_TRUE(reachedDisk);

    SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Coin"), 4321);
    EXPECT_EQ(reopened.GetInt("ForInter"), 2);
}

// Builds a damaged file from the bytes of a healthy one. When a journal is given, it is written
// beside the file under the -wal name.
struct DamagedFile {
    const char* name;
    std::function<Bytes(const Bytes& healthy)> contents;
    std::optional<Bytes> journal;
};

Bytes RandomBytes(std::size_t size) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 generator(20240611);
    Bytes bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

// Works on its own copy and puts in as many bytes as it takes out, so the size stays the same
// while the range lies inside the file. An offset past the end throws.
Bytes Overwritten(Bytes bytes, std::size_t at, const Bytes& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

TEST_F(SqliteSettingsStoreTest, AnUnreadableFileIsMovedAsideAndPlayStartsFromDefaults) {
    // Offsets count in pages of 4096 bytes: 0 hits the header, 4096 the second page, and 2 * 4096
    // + 100 lands inside the third. The strings with zero bytes pass their length, because without
    // it they would end at the first zero.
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
    // The third-page damage covers bytes 8292 to 9315, so a file of more than 12288 bytes is sure
    // to contain it.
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
            // Opening alone must notice the damage and log exactly one line, even for files whose
            // damage lies deep inside. The test stops here on a different count because the next
            // lines use the first entry.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("moved it to " + path.string() + ".damaged-1"), std::string::npos)
                << lines[0];
            if (damage.journal) {
                EXPECT_NE(lines[0].find("its -wal to " + path.string() + ".damaged-1-wal"), std::string::npos)
                    << lines[0];
            }
            EXPECT_TRUE(store.IsSaving());
            EXPECT_EQ(store.GetInt("Coin", 10), 10);
            EXPECT_FALSE(store.HasKey("district table entry number 1"));
            store.SetInt("Coin", 77);
        }
        // The comparison sits inside EXPECT_TRUE so that a failure prints the message and not
        // thousands of raw bytes. The copy must match what was written, so the store may not
        // repair or touch the file before moving it.
        EXPECT_TRUE(ReadBytes(Beside(path, ".damaged-1")) == contents) << "the damaged file was changed";
        if (damage.journal) {
            EXPECT_TRUE(ReadBytes(Beside(path, ".damaged-1-wal")) == *damage.journal)
                << "its journal was changed";
        }
        // The inner scope has closed the store, so 77 is read back from the fresh file that took
        // the damaged one's place, and that file opens without complaint.
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin", 10), 77);
        EXPECT_TRUE(log.Take().empty());

        // Clears this case's copies so that the next one is again kept under number 1. Removing a
        // file that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm", ".damaged-1", ".damaged-1-wal", ".damaged-1-shm"}) {
            std::filesystem::remove(Beside(path, suffix));
        }
    }
}

// One step in a series of damages to the same path. Unlike in the test above, copies from earlier
// steps stay where they are.
struct DamagedInARow {
    Bytes contents;
    std::optional<Bytes> journal;
    // A leftover of an earlier copy found beside the file before this one is damaged.
    const char* leftover;
    // The suffix the copy must get: the first number for which neither the copy nor its journal
    // would replace something.
    const char* keptAs;
};

TEST_F(SqliteSettingsStoreTest, ADamagedFileNeverReplacesAnEarlierKeptCopy) {
    const std::vector<DamagedInARow> damages = {
        {"the real progress, damaged", std::nullopt, nullptr, ".damaged-1"},
        {"a second damaged file", Bytes("its journal"), nullptr, ".damaged-2"},
        {"a third damaged file", std::nullopt, ".damaged-3-wal", ".damaged-4"},
    };
    // In the third step .damaged-3 is free but .damaged-3-wal is taken, so number 3 is passed over
    // as a whole and the copy becomes .damaged-4.
    for (std::size_t i = 0; i < damages.size(); ++i) {
        const DamagedInARow& damage = damages[i];
        SCOPED_TRACE(damage.keptAs);
        WriteBytes(path, damage.contents);
        if (damage.journal) {
            WriteBytes(Beside(path, "-wal"), *damage.journal);
        }
        if (damage.leftover) {
            WriteBytes(Beside(path, damage.leftover), "a journal left over");
        }
        {
            SqliteSettingsStore store(path);
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("moved it to " + Beside(path, damage.keptAs).string()), std::string::npos)
                << lines[0];
            EXPECT_TRUE(store.IsSaving());
        }
        // Each step checks the copies of all steps so far, so an overwritten older copy is caught
        // in the step that does it.
        for (std::size_t earlier = 0; earlier <= i; ++earlier) {
            EXPECT_EQ(ReadBytes(Beside(path, damages[earlier].keptAs)), damages[earlier].contents);
            if (damages[earlier].journal) {
                EXPECT_EQ(ReadBytes(Beside(path, std::string(damages[earlier].keptAs) + "-wal")),
                          *damages[earlier].journal);
            }
        }
        // Before the third step the leftover does not exist, which reads as an empty string. In
        // the third step it must still hold its own text.
        EXPECT_EQ(ReadBytes(Beside(path, ".damaged-3-wal")), i < 2 ? "" : "a journal left over");
        // Only the live file and its companions go; the kept copies must remain for the next step
        // to number around.
        std::filesystem::remove(path);
        std::filesystem::remove(Beside(path, "-wal"));
        std::filesystem::remove(Beside(path, "-shm"));
    }
}

TEST_F(SqliteSettingsStoreTest, AnUnreadableFileThatCannotBeMovedIsLeftUntouched) {
    // A name so long that no kept copy's name fits beside it (the lock file's still does).
    const std::filesystem::path longest = dir / std::string(249, 's');
    const Bytes garbage = RandomBytes(4096);
    WriteBytes(longest, garbage);

    {
        SqliteSettingsStore store(longest);
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("could not be moved aside"), std::string::npos) << lines[0];
        // The store must not write over a file it could not keep, so it works in memory for this
        // run. The bytes are compared once it has closed.
        EXPECT_FALSE(store.IsSaving());
        store.SetInt("Coin", 15);
        EXPECT_EQ(store.GetInt("Coin"), 15);
    }
    EXPECT_TRUE(ReadBytes(longest) == garbage) << "the file was changed";
}

// Puts one row under the key rayonFirst that the store cannot hand out as an int or a float.
struct UnusableValue {
    const char* name;
    std::function<void(RawDatabase&)> store;
};

TEST_F(SqliteSettingsStoreTest, AnUnusableValueReadsAsItsDefaultAndTheRestIsKept) {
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
            // The path is shared by the cases, so the row the previous case ended with is removed
            // before a new bad one is inserted under the same key.
            store.DeleteAll();
            store.SetInt("Coin", 42);
            store.SetFloat("proidDistance", 1.5f);
        }
        std::optional<std::string> asStored;
        {
            RawDatabase raw(path);
            unusable.store(raw);
            // The SQL function quote keeps the type visible: the text 1 becomes '1' with its
            // quotes, a blob starts with X, and null is NULL. The kept copy is later compared with
            // this form.
            asStored = raw.Text("SELECT quote(v) FROM kv WHERE k = 'rayonFirst'");
        }

        {
            SqliteSettingsStore store(path);
            const std::vector<std::string> lines = log.Take();
            // One unusable row costs only its own key. Opening names that key once, and the other
            // rows load as usual.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("\"rayonFirst\""), std::string::npos) << lines[0];
            EXPECT_TRUE(store.IsSaving());
            EXPECT_EQ(store.GetInt("rayonFirst", 0), 0);
            EXPECT_EQ(store.GetFloat("rayonFirst", 2.f), 2.f);
            EXPECT_FALSE(store.HasKey("rayonFirst"));
            EXPECT_EQ(store.GetInt("Coin"), 42);
            EXPECT_EQ(store.GetFloat("proidDistance"), 1.5f);
            // Taking the bad value's place is what makes the store keep a copy. Reading the
            // default beforehand did not.
            store.SetInt("rayonFirst", 1);
        }
        // The write that replaced the value kept the file as it was first.
        const std::filesystem::path kept = Beside(path, ".kept-1");
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("in " + kept.string()), std::string::npos) << lines[0];
        // The copy must open as a database of its own and hold the value as it was before the
        // write, with its type.
        EXPECT_EQ(RawDatabase(kept).Text("SELECT quote(v) FROM kv WHERE k = 'rayonFirst'"), asStored);
        EXPECT_FALSE(std::filesystem::exists(Beside(path, ".damaged-1")));
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("rayonFirst"), 1);
        EXPECT_TRUE(log.Take().empty());
        // Removed so that the next case gets the number 1 again.
        std::filesystem::remove(kept);
    }
}

// The number is given as SQL text, because its spelling decides the stored type: 5000.0 is stored
// as a real and 900 as an integer.
struct OtherNumberType {
    const char* stored;
    bool readAsInt;
    // The number read, or nothing when it reads as its default.
    std::optional<double> read;
};

// The file may hold a number of the other type (another version of the game, an editor): it is the
// player's progress as long as it converts exactly.
TEST_F(SqliteSettingsStoreTest, ANumberOfTheOtherTypeReadsAsThatNumberWhenItConvertsExactly) {
    // The limits are those of exact conversion. 2147483648.0 is whole but one past the largest
    // int; 16777216 is 2 to the 24th and fits a float, while 16777217 is the first whole number
    // above it that does not.
    const std::vector<OtherNumberType> cases = {
        {"5000.0", true, 5000},
        {"-3.0", true, -3},
        {"2147483600.0", true, 2147483600.0},
        {"900", false, 900},
        {"-16777216", false, -16777216},
        {"5000.5", true, std::nullopt},
        {"2147483648.0", true, std::nullopt},
        {"1e10", true, std::nullopt},
        {"16777217", false, std::nullopt},
    };
    for (const OtherNumberType& number : cases) {
        SCOPED_TRACE(number.stored);
        // Cleared at the start of each pass, a kept copy included, so that its number begins at 1
        // again.
        for (const char* suffix : {"", "-wal", "-shm", ".kept-1"}) {
            std::filesystem::remove(Beside(path, suffix));
        }
        { SqliteSettingsStore created(path); }
        // The temporary connection closes at the end of the statement, before the store opens the
        // file.
        RawDatabase(path).Execute(std::string("INSERT INTO kv VALUES('key', ") + number.stored +
                                  "), ('Cord', 7)");
        const std::string asStored =
            RawDatabase(path).Text("SELECT quote(v) FROM kv WHERE k = 'key'").value();
        {
            SqliteSettingsStore store(path);
            // Opening says nothing yet, in contrast to a text or a blob: whether such a number is
            // usable depends on the type it is asked for.
            EXPECT_TRUE(log.Take().empty());
            const double read = number.readAsInt ? static_cast<double>(store.GetInt("key", 10))
                                                 : static_cast<double>(store.GetFloat("key", 10.f));
            EXPECT_EQ(read, number.read.value_or(10));
            const std::vector<std::string> lines = log.Take();
            if (number.read) {
                EXPECT_TRUE(lines.empty());
            } else {
                // The failed conversion is logged at the read, once, and names the key.
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find("\"key\""), std::string::npos) << lines[0];
            }
            store.SetInt("Cord", 8);
            // As a rule that reads and writes its key every frame would.
            for (int frame = 0; frame < 3; ++frame) {
                // Each pass adds one to what it reads, and the first write gives the key the type
                // that is asked for. From then on the reads are plain ones.
                number.readAsInt ? store.SetInt("key", store.GetInt("key", 10) + 1)
                                 : store.SetFloat("key", store.GetFloat("key", 10.f) + 1);
            }
        }
        EXPECT_EQ(SqliteSettingsStore(path).GetInt("Cord"), 8);
        const std::vector<std::string> lines = log.Take();
        const std::filesystem::path kept = Beside(path, ".kept-1");
        if (number.read) {
            // A number that converts exactly loses nothing when it is replaced, so no copy is kept
            // and nothing is logged.
            EXPECT_TRUE(lines.empty());
            EXPECT_FALSE(std::filesystem::exists(kept));
        } else {
            // Copied once, before the first write replaced the value.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("in " + kept.string()), std::string::npos) << lines[0];
            EXPECT_EQ(RawDatabase(kept).Text("SELECT quote(v) FROM kv WHERE k = 'key'"), asStored);
            // The key was written three times, yet there is one copy: only the first write
            // replaced the value that was found in the file.
            EXPECT_FALSE(std::filesystem::exists(Beside(path, ".kept-2")));
        }
        SqliteSettingsStore reopened(path);
        const double written = number.readAsInt ? static_cast<double>(reopened.GetInt("key"))
                                                : static_cast<double>(reopened.GetFloat("key"));
        // Three increments from the number read: 5000 ends at 5003. For 5000.5 the count starts
        // from the default 10 and ends at 13.
        EXPECT_EQ(written, number.read.value_or(10) + 3);
    }
}

TEST_F(SqliteSettingsStoreTest, DeletingAKeyWithAnUnusableValueRemovesItsRow) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 42);
    }
    RawDatabase raw(path);
    // A text that is no number, so the store can only treat the key as absent when it is read; the
    // row itself is still in the file.
    raw.Execute("INSERT INTO kv VALUES('Cord', 'a lot')");
    {
        SqliteSettingsStore store(path);
        store.DeleteKey("Cord");
    }
    // Drops what the run that met the bad value logged, so that the next check sees only the lines
    // of a new opening.
    log.Take();
    // Opening again logs nothing, which shows that the row is really gone and was not merely
    // hidden in memory.
    EXPECT_TRUE(SqliteSettingsStore(path).IsSaving());
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM kv WHERE k = 'Cord'"), "0");
    EXPECT_EQ(raw.Text("SELECT v FROM kv WHERE k = 'Coin'"), "42");
}

// Gives up on a lock quickly, for tests that make a write fail.
constexpr SettingsFileTiming kQuickToGiveUp{std::chrono::milliseconds(100), std::chrono::milliseconds(250)};

// One way in which a failed save gets its second chance: an explicit flush, or waiting for the
// writer to come back to it without a call.
struct Retry {
    const char* name;
    std::function<bool(SqliteSettingsStore&, const std::filesystem::path&)> savedAgain;
};

TEST_F(SqliteSettingsStoreTest, AFailedWriteKeepsTheValueAndIsTriedAgainUntilItIsSaved) {
    const std::vector<Retry> retries = {
        {"by a flush",
         [](SqliteSettingsStore& store, const std::filesystem::path&) { return store.Flush(); }},
        {"on its own", [](SqliteSettingsStore&,
                          const std::filesystem::path& file) { return FileComesToShow(file, "Coin", "5"); }},
    };
    for (const Retry& retry : retries) {
        SCOPED_TRACE(retry.name);
        std::filesystem::remove(path);
        SqliteSettingsStore store(path, kQuickToGiveUp);
        store.SetInt("Coin", 1);
        ASSERT_TRUE(store.Flush());
        // Opened after the first flush, so the kv table and the value 1 are there for it to see.
        RawDatabase other(path);
        // In write-ahead mode this keeps other connections from writing but not from reading, so
        // the store's commits fail while the lock is held.
        other.Execute("BEGIN EXCLUSIVE");

        log.Take();
        store.SetInt("Coin", 5);
        store.SetFloat("proidDistance", 9.5f);
        // The flush waits out the short lock wait and then reports the failure. The values must
        // stay in memory, as the reads below check.
        EXPECT_FALSE(store.Flush());
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot save"), std::string::npos) << lines[0];
        EXPECT_EQ(store.GetInt("Coin"), 5);
        EXPECT_EQ(store.GetFloat("proidDistance"), 9.5f);

        other.Execute("COMMIT");
        // Nothing of the failed write may have reached the file: it still holds the 1 from before.
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'Coin'"), "1");
        EXPECT_TRUE(retry.savedAgain(store, path));
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'Coin'"), "5");
        // The second change of the failed batch has to arrive as well, not just the one the retry
        // looked for.
        EXPECT_EQ(other.Text("SELECT v FROM kv WHERE k = 'proidDistance'"), "9.5");
    }
}

TEST_F(SqliteSettingsStoreTest, AFailedWriteIsSavedWhenTheStoreCloses) {
    {
        SqliteSettingsStore store(path, kQuickToGiveUp);
        RawDatabase other(path);
        other.Execute("BEGIN EXCLUSIVE");
        store.SetInt("Coin", 5);
        EXPECT_FALSE(store.Flush());
        // The lock goes before the scope ends, so the store's destructor is what gets to save the
        // value that the flush could not.
        other.Execute("COMMIT");
    }
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 5);
}

// Another process that locks the file the way a program keeping it to itself does, then lets it go
// after `holdFor`, or when the holder is destroyed when that is zero.
class LockHolder {
  public:
    LockHolder(const std::filesystem::path& path, std::chrono::milliseconds holdFor) {
        // Two pipes: through the first the child reports whether it got the lock, and through the
        // second the parent tells it to let go by closing its end.
        int held[2], release[2];
        if (pipe(held) != 0 || pipe(release) != 0) {
            // Leaves the object not holding, which the tests assert on before they go further.
            return;
        }
        // The child opens its own connection after the fork, since a SQLite connection must not be
        // carried across one.
        m_child = fork();
        if (m_child == 0) {
            close(held[0]);
            // The child must close its copy of the write end, or the read further down would never
            // meet the end of the pipe when the parent closes its own.
            close(release[1]);
            sqlite3* db = nullptr;
            // Exclusive locking mode also shuts out readers, which a plain exclusive transaction
            // in write-ahead mode does not. The kv table must already exist for the insert, so the
            // tests create the file with a store first.
            const bool locked = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                                sqlite3_exec(db,
                                             "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                             "INSERT OR REPLACE INTO kv VALUES('held', 1)",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
            const char byte = locked ? 1 : 0;
            // A zero byte tells the parent that the lock was not obtained; a child that fails to
            // report ends without holding anything.
            if (write(held[1], &byte, 1) != 1 || !locked) {
                _exit(1);
            }
            char ignored = 0;
            // With a time given the child simply sleeps, converting milliseconds to microseconds.
            // With zero it blocks in the read until the parent closes its end; that gives 0, not
            // an error, and the child goes on to commit.
            if (holdFor.count() > 0) {
                usleep(static_cast<useconds_t>(holdFor.count() * 1000));
            } else if (read(release[0], &ignored, 1) < 0) {
                _exit(1);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            _exit(0); // the lock goes with the process
        }
        close(held[1]);
        close(release[0]);
        m_release = release[1];
        char byte = 0;
        // Waits for the child's report, so once the constructor returns the lock is either held or
        // known to have failed. A child that died gives no byte and counts as not holding.
        m_holding = m_child > 0 && read(held[0], &byte, 1) == 1 && byte == 1;
        close(held[0]);
    }
    // Closing comes before waiting: a child told to hold until release ends only after the close,
    // and waiting first would hang. Afterwards the process is gone and its lock with it.
    ~LockHolder() {
        close(m_release);
        if (m_child > 0) {
            waitpid(m_child, nullptr, 0);
        }
    }
    bool Holding() const { return m_holding; }

  private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holding = false;
};

TEST_F(SqliteSettingsStoreTest, ALockHeldBrieflyAtStartUpIsWaitedForAndProgressIsSaved) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 3153);
    }
    {
        LockHolder other(path, std::chrono::milliseconds(1000));
        ASSERT_TRUE(other.Holding());
        // The constructor itself waits for the lock. The default wait has to outlast the holder's
        // one second, and then nothing is logged.
        SqliteSettingsStore store(path);
        EXPECT_TRUE(log.Take().empty());
        EXPECT_TRUE(store.IsSaving());
        EXPECT_EQ(store.GetInt("Coin"), 3153);
        // This row was committed by the holder just before it let go, so seeing it proves that the
        // store read the file after waiting and did not start empty.
        EXPECT_EQ(store.GetInt("held"), 1);
        store.SetInt("Coin", 3200);
    }
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 3200);
}

TEST_F(SqliteSettingsStoreTest, ALockHeldLongerThanTheWaitLeavesProgressInMemoryAndSaysSo) {
    {
        SqliteSettingsStore store(path);
        store.SetInt("Coin", 3153);
    }
    {
        // Zero means that the lock stays until this object is destroyed, so the wait of the store
        // below is sure to run out.
        LockHolder other(path, std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Holding());
        SqliteSettingsStore store(path, kQuickToGiveUp);
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
        EXPECT_FALSE(store.IsSaving());
        // A foreign lock is not the same as a second game: both stop saving, but only the second
        // game sets this flag.
        EXPECT_FALSE(store.InUseByAnotherGame());
        store.SetInt("Coin", 10);
        EXPECT_EQ(store.GetInt("Coin"), 10);
    }
    // The 10 lived in memory only. The file keeps 3153, since a store that could not read it must
    // not write over it later.
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 3153);
}

TEST_F(SqliteSettingsStoreTest, ASecondGameOnTheFileReadsItsProgressButNeverWritesIt) {
    {
        SqliteSettingsStore first(path);
        first.SetInt("Coin", 3153);
        // The second store reads the file, so the value has to be there before it opens.
        ASSERT_TRUE(first.Flush());
        {
            SqliteSettingsStore second(path);
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("in use by another game"), std::string::npos) << lines[0];
            EXPECT_TRUE(second.InUseByAnotherGame());
            EXPECT_FALSE(second.IsSaving());
            EXPECT_EQ(second.GetInt("Coin"), 3153);
            second.SetInt("Coin", 1488);
            second.DeleteAll();
            // Succeeds although nothing is saved, so a caller that wants to know whether progress
            // reaches the disk has to ask IsSaving.
            EXPECT_TRUE(second.Flush());
        }
        // Written after the second store has come and gone, to show that closing it did not take
        // the first one's hold on the file away.
        first.SetInt("rayonFirst", 1);
    }
    EXPECT_TRUE(log.Take().empty());
    // The first game's lock went with it: the next game saves again.
    SqliteSettingsStore next(path);
    EXPECT_TRUE(next.IsSaving());
    EXPECT_FALSE(next.InUseByAnotherGame());
    EXPECT_EQ(next.GetInt("Coin"), 3153);
    EXPECT_EQ(next.GetInt("rayonFirst"), 1);
}

TEST_F(SqliteSettingsStoreTest, AGameThatWasKilledLeavesTheFileFreeForTheNext) {
    // There is no flush here, so the value may or may not have been saved and is not checked. Only
    // the claim on the file is, which must end with the process.
    const bool played = PlayThenKill(
        path, [](SqliteSettingsStore& store) { store.SetInt("Coin", 77); }, [] {});
    ASSERT_TRUE(played);
    SqliteSettingsStore next(path);
    EXPECT_TRUE(next.IsSaving());
    EXPECT_FALSE(next.InUseByAnotherGame());
}

// Changes wait in memory for the writer, which merges them and keeps their order.
TEST_F(SqliteSettingsStoreTest, ChangesReachTheFileMergedAndInTheirOrder) {
    // The second time, a minute, is far longer than the changes below take, so the writer does not
    // commit on its own before the flush and the count of zero can be relied on.
    const SettingsFileTiming slowWriter{std::chrono::milliseconds(5000), std::chrono::milliseconds(60'000)};
    SqliteSettingsStore store(path, slowWriter);
    store.SetInt("Coin", 1);
    ASSERT_TRUE(store.Flush());
    RawDatabase observer(path);
    observer.CountWritesToKv();

    // These 200 changes are overtaken by the DeleteAll before they are written, so they leave no
    // row writes behind. Setting proidDistance and then deleting it before the flush costs nothing
    // either.
    for (int second = 1; second <= 100; ++second) {
        store.SetInt("ForInter", second);
        store.SetInt("Cord", 5);
    }
    store.DeleteAll();
    store.SetInt("Coin", 40);
    store.SetFloat("proidDistance", 2.5f);
    store.DeleteKey("proidDistance");
    store.SetInt("ForInter", 3);
    EXPECT_EQ(store.GetInt("ForInter"), 3) << "a change is seen by the next read at once";
    EXPECT_EQ(observer.WritesToKv(), 0) << "nothing was written while the game changed values";

    ASSERT_TRUE(store.Flush());
    // Rows are ordered by key and joined into one text, so a leftover or missing row shows as well
    // as a wrong value.
    EXPECT_EQ(observer.Text("SELECT group_concat(k || '=' || v, ' ') FROM (SELECT k, v FROM kv ORDER BY k)"),
              "Coin=40 ForInter=3");
    // The one row the delete of everything removed, then two rows.
    EXPECT_EQ(observer.WritesToKv(), 1 + 2);
}

TEST_F(SqliteSettingsStoreTest, WithNoPlaceForTheFileTheStoreKeepsValuesInMemory) {
    WriteBytes(dir / "a file", "not a folder");
    // The path goes through a regular file, so the folder it needs cannot be created.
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

// The game ends while another program holds the file: the write under way had waited only part of
// its lock wait, so the last try waits a whole one, and what the program lets go in time is saved.
TEST_F(SqliteSettingsStoreTest, AWriteBlockedAtTheEndWaitsForTheLockOnceMoreAndIsSaved) {
    // A lock wait of 600 ms and a writer that starts after 10 ms.
    const SettingsFileTiming timing{std::chrono::milliseconds(600), std::chrono::milliseconds(10)};
    {
        SqliteSettingsStore store(path, timing);
        store.SetInt("Coin", 1);
        ASSERT_TRUE(store.Flush());
        RawDatabase other(path);
        other.Execute("BEGIN EXCLUSIVE");
        store.SetInt("Coin", 5);
        // The write is under way, waiting for the lock, when the game ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Counted from the change, the write starts at about 10 ms and gives up at about 610,
        // while the lock goes at about 800. That try must fail, and the whole new wait that Finish
        // allows, to about 1210, covers the release.
        std::thread letGo([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            other.Execute("COMMIT");
        });
        EXPECT_TRUE(store.Finish());
        // The thread uses the other connection, so it must have ended before the scope destroys
        // it.
        letGo.join();
    }
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 5);
}

TEST_F(SqliteSettingsStoreTest, WhatTheEndCannotSaveIsNamedInOneLineAndTheEndFails) {
    {
        SqliteSettingsStore store(path, kQuickToGiveUp);
        store.SetInt("Coin", 1);
        ASSERT_TRUE(store.Flush());
        RawDatabase other(path);
        other.Execute("BEGIN EXCLUSIVE");
        log.Take();
        store.SetInt("Coin", 5);
        store.SetFloat("proidDistance", 2.5f);
        EXPECT_FALSE(store.Finish());
        const std::vector<std::string> lines = log.Take();
        ASSERT_FALSE(lines.empty());
        // Failed attempts may have logged lines of their own before, so the summary is looked for
        // in the last one. It has to list each unsaved key with its value.
        const std::string& last = lines.back();
        EXPECT_NE(last.find("not saved to " + path.string()), std::string::npos) << last;
        EXPECT_NE(last.find("\"Coin\" = 5"), std::string::npos) << last;
        EXPECT_NE(last.find("\"proidDistance\" = 2.5"), std::string::npos) << last;
        // After a failed end the store no longer counts as saving.
        EXPECT_FALSE(store.IsSaving());
        // The lock is free again before the store is destroyed, yet the file still holds 1
        // afterwards: once Finish has given up, the destructor does not try again.
        other.Execute("COMMIT");
    }
    EXPECT_EQ(SqliteSettingsStore(path).GetInt("Coin"), 1);
}

// Changes made while a write is on its way to the disk are written too when the game ends then.
TEST_F(SqliteSettingsStoreTest, ChangesMadeDuringTheLastWriteAreSavedAtTheEnd) {
    // The lock wait of 2000 ms is well above the roughly 300 ms for which the lock is held, so the
    // first write succeeds late and does not fail.
    const SettingsFileTiming timing{std::chrono::milliseconds(2000), std::chrono::milliseconds(10)};
    {
        SqliteSettingsStore store(path, timing);
        RawDatabase other(path);
        other.Execute("BEGIN EXCLUSIVE");
        store.SetInt("Coin", 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // that write waits for the lock
        store.SetInt("Reclam", 1);
        std::thread letGo([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.Execute("COMMIT");
        });
        // Has to do more than wait for the write under way: Reclam was set after that write had
        // begun and needs another one.
        EXPECT_TRUE(store.Finish());
        letGo.join();
    }
    SqliteSettingsStore next(path);
    EXPECT_EQ(next.GetInt("Coin"), 5);
    EXPECT_EQ(next.GetInt("Reclam"), 1);
}

// However a second game reaches the file, it is the same file and so the same game's.
TEST_F(SqliteSettingsStoreTest, EverySpellingOfOneFileIsOneGame) {
    std::filesystem::create_directory(dir / "elsewhere");
    // The spelling is a function because the links are made when it is called, and a hard link
    // needs the file to exist by then.
    const struct {
        const char* name;
        std::function<std::filesystem::path()> spell;
    } spellings[] = {
        {"a symlink",
         [&] {
             std::filesystem::create_symlink(path, dir / "elsewhere" / "link.sqlite3");
             return dir / "elsewhere" / "link.sqlite3";
         }},
        {"a hard link",
         [&] {
             std::filesystem::create_hard_link(path, dir / "elsewhere" / "hard.sqlite3");
             return dir / "elsewhere" / "hard.sqlite3";
         }},
        {"a longer path", [&] { return dir / "elsewhere" / ".." / "." / "settings.sqlite3"; }},
    };
    for (const auto& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        // A new first game for each spelling. The one before was destroyed at the end of its pass,
        // which freed the file.
        SqliteSettingsStore first(path);
        first.SetInt("Coin", 3153);
        ASSERT_TRUE(first.Flush());
        {
            // Comparing path text would not be enough here: a hard link is a second name for the
            // file that does not resolve to the first.
            SqliteSettingsStore second(spelling.spell());
            EXPECT_TRUE(second.InUseByAnotherGame());
            EXPECT_FALSE(second.IsSaving());
            EXPECT_EQ(second.GetInt("Coin"), 3153);
            second.SetInt("Coin", 1);
        }
        EXPECT_EQ(first.GetInt("Coin"), 3153);
        // Discards what the second game logged about the file being in use, so that lines do not
        // pile up over the passes.
        log.Take();
    }
}

TEST_F(SqliteSettingsStoreTest, AFileFoundAsideIsLockedAgainWhenItStartsOver) {
    // Garbage makes the first store move the file aside and start a new one, so a lock tied to the
    // old file would no longer guard the path.
    WriteBytes(path, Bytes(200, 'x'));
    SqliteSettingsStore first(path);
    ASSERT_TRUE(first.IsSaving());
    SqliteSettingsStore second(path);
    EXPECT_TRUE(second.InUseByAnotherGame()) << "the fresh file is the first game's";
}

// Only a regular file (or nothing yet) can be the settings file: nothing is created beside a
// device, a fifo or a folder, and progress stays in memory.
TEST_F(SqliteSettingsStoreTest, APathThatIsNoRegularFileIsNeitherWrittenNorWrittenBeside) {
    const std::filesystem::path fifo = dir / "settings.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path folder = dir / "a folder";
    std::filesystem::create_directory(folder);
    // Both places exist but are not regular files. The check function must refuse them, and so
    // must the constructor, which does not depend on the caller having asked first.
    for (const std::filesystem::path& place : {fifo, folder}) {
        SCOPED_TRACE(place.string());
        std::string why;
        EXPECT_FALSE(SqliteSettingsStore::IsFileOrAbsent(place, why));
        {
            SqliteSettingsStore store(place);
            EXPECT_FALSE(store.IsSaving());
            store.SetInt("Coin", 5);
            EXPECT_EQ(store.GetInt("Coin"), 5);
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
        }
        // The link itself is examined and not what it points to, so even a dangling link left
        // beside the place would count as something created.
        for (const char* beside : {".lock", "-journal", "-wal", "-shm", ".damaged-1"})
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Beside(place, beside))))
                << beside;
    }
    std::string why;
    // A path with nothing at it is accepted, because that is how a first run begins. An empty
    // regular file is accepted as well.
    EXPECT_TRUE(SqliteSettingsStore::IsFileOrAbsent(path, why)) << "not there yet";
    WriteBytes(path, "");
    EXPECT_TRUE(SqliteSettingsStore::IsFileOrAbsent(path, why));
}

// A file that reads but refuses the game's writes is set aside like a damaged one, and play goes on
// from what it held, in a fresh file that takes this run's progress.
TEST_F(SqliteSettingsStoreTest, AFileThatReadsButCannotBeWrittenIsSetAsideAndItsValuesKept) {
    // Each script puts the same two values in a kv that can be read but not written in the store's
    // way. In the last case, for example, a new row with only k and v fails because the extra
    // column may not be null.
    const struct {
        const char* name;
        const char* makeUp;
    } cases[] = {
        {"a trigger that aborts every insert",
         "CREATE TABLE kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID;"
         "INSERT INTO kv VALUES('Coin', 777), ('proidDistance', 12.5);"
         "CREATE TRIGGER kv_frozen BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'frozen'); END;"},
        {"a trigger that aborts every change",
         "CREATE TABLE kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID;"
         "INSERT INTO kv VALUES('Coin', 777), ('proidDistance', 12.5);"
         "CREATE TRIGGER kv_frozen BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'frozen'); END;"},
        {"a view in the table's place",
         "CREATE TABLE stock(k TEXT, v); INSERT INTO stock VALUES('Coin', 777), ('proidDistance', 12.5);"
         "CREATE VIEW kv AS SELECT k, v FROM stock;"},
        {"a table without its key",
         "CREATE TABLE kv(k TEXT, v); INSERT INTO kv VALUES('Coin', 777), ('proidDistance', 12.5);"},
        {"a column of its own that must be filled",
         "CREATE TABLE kv(k TEXT PRIMARY KEY, v, since INTEGER NOT NULL) WITHOUT ROWID;"
         "INSERT INTO kv VALUES('Coin', 777, 1), ('proidDistance', 12.5, 1);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RawDatabase raw(path);
            raw.Execute(c.makeUp);
        }
        // Taken after the raw connection has closed and before the store opens, so the copy set
        // aside can be compared with the file as the store found it.
        const Bytes asFound = ReadBytes(path);
        {
            SqliteSettingsStore store(path);
            const std::vector<std::string> lines = log.Take();
            ASSERT_EQ(lines.size(), 1u);
            // The refusal must be found while opening, before the game has changed a value. Found
            // later, it would cost the progress made since.
            EXPECT_NE(lines[0].find("cannot be written"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("moved it to " + path.string() + ".damaged-1"), std::string::npos)
                << lines[0];
            EXPECT_TRUE(store.IsSaving());
            EXPECT_EQ(store.GetInt("Coin"), 777);
            EXPECT_EQ(store.GetFloat("proidDistance"), 12.5f);
            store.SetInt("Coin", 800);
            EXPECT_TRUE(store.Flush());
            EXPECT_TRUE(store.Finish());
        }
        EXPECT_TRUE(ReadBytes(Beside(path, ".damaged-1")) == asFound) << "the file set aside was changed";
        {
            SqliteSettingsStore next(path);
            EXPECT_EQ(next.GetInt("Coin"), 800);
            // This run did not set this value, so finding it in the new file shows that the old
            // values were carried over on disk and not just held in memory.
            EXPECT_EQ(next.GetFloat("proidDistance"), 12.5f);
        }
        EXPECT_TRUE(log.Take().empty());
        for (const char* suffix : {"", "-wal", "-shm", ".damaged-1", ".damaged-1-wal", ".damaged-1-shm"})
            std::filesystem::remove(Beside(path, suffix));
    }
}

TEST_F(SqliteSettingsStoreTest, WithNoFolderNamedTheStoreKeepsValuesInMemoryAndMakesNoFile) {
    const std::filesystem::path before = std::filesystem::current_path();
    // Moving into the empty folder makes a stray file visible: one created under a relative name
    // would land there.
    std::filesystem::current_path(dir.Path());
    {
        SqliteSettingsStore store{std::filesystem::path()};
        EXPECT_EQ(log.Take().size(), 1u);
        EXPECT_FALSE(store.IsSaving());
        store.SetInt("Coin", 20);
        EXPECT_EQ(store.GetInt("Coin"), 20);
    }
    // The working folder belongs to the whole process, so it is put back before the check and
    // before the temporary folder goes.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()))
        << "nothing is written in the folder the game started in";
}

// An empty optional means that the variable is not set, which differs from being set to an empty
// string.
struct Environment {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::filesystem::path expected;
};

// Sets environment variables for one test and puts the old ones back.
class ScopedVariable {
  public:
    // The old value is copied before the new one is set, because changing the environment can
    // invalidate the pointer that getenv returned.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Set(value);
    }
    // An empty optional here means that the variable did not exist before, so it is removed again
    // and not set to an empty string.
    ~ScopedVariable() { Set(m_old); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the test passes string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SqliteSettingsStoreDefaultPath, FollowsTheXdgDataFolder) {
    // A variable that is unset, empty or relative is passed over: a relative data home falls back
    // to the home folder, and when that is unusable too the result is an empty path. The store
    // takes an empty path as a reason to keep values in memory.
    const std::vector<Environment> cases = {
        {"data home set", "/data/xdg", "/home/player", "/data/xdg/kerbside/settings.sqlite3"},
        {"data home unset", std::nullopt, "/home/player",
         "/home/player/.local/share/kerbside/settings.sqlite3"},
        {"data home empty", "", "/home/player", "/home/player/.local/share/kerbside/settings.sqlite3"},
        {"data home relative", "data", "/home/player", "/home/player/.local/share/kerbside/settings.sqlite3"},
        {"data home set, no home", "/data/xdg", std::nullopt, "/data/xdg/kerbside/settings.sqlite3"},
        {"neither", std::nullopt, std::nullopt, ""},
        {"home empty", std::nullopt, "", ""},
        {"home relative", "data", "player", ""},
    };
    for (const Environment& environment : cases) {
        SCOPED_TRACE(environment.name);
        // Both variables are set for each case, so the result does not depend on the environment
        // the tests run in. They are restored at the end of each pass.
        ScopedVariable dataHome("XDG_DATA_HOME", environment.dataHome);
        ScopedVariable home("HOME", environment.home);
        EXPECT_EQ(SqliteSettingsStore::DefaultPath(), environment.expected);
    }
}

} // namespace
} // namespace kerbside
