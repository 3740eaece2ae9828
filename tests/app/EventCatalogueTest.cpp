#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace kerbside {
namespace {

const std::filesystem::path sourceRoot = KERBSIDE_SOURCE_DIR "/src";
const std::filesystem::path eventsDoc = KERBSIDE_SOURCE_DIR "/docs/events.md";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of every event defined as `EventType kName{"name", ...}` under src/.
std::set<std::string> DefinedEvents() {
    const std::string mark = "EventType k";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        if (entry.path().extension() != ".hpp")
            continue;
        const std::string text = ReadAll(entry.path());
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            const auto open = text.find("{\"", at);
            const auto close = text.find('"', open + 2);
            if (open != std::string::npos && close != std::string::npos)
                names.insert(text.substr(open + 2, close - open - 2));
        }
    }
    return names;
}

// The event file's readers go by docs/events.md: every defined event has its row there.
TEST(EventCatalogue, EveryDefinedEventIsListedInTheDocs) {
    const std::set<std::string> names = DefinedEvents();
    EXPECT_GE(names.size(), 26u);
    const std::string doc = ReadAll(eventsDoc);
    for (const std::string& name : names)
        EXPECT_NE(doc.find("| `" + name + "` |"), std::string::npos)
            << name << " is missing from " << eventsDoc;
}

// An event emitted by a bare name would bypass its definition, and a typo would drop it silently.
TEST(EventCatalogue, NoEventIsEmittedByABareName) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        if (!entry.is_regular_file() || entry.path().filename() == "EventType.hpp")
            continue;
        const std::string text = ReadAll(entry.path());
        EXPECT_EQ(text.find("EventLog::Emit(\""), std::string::npos) << entry.path();
    }
}

} // namespace
} // namespace kerbside
