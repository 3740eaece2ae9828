#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kerbside {

// The files a run writes, checked together before any of them is created or emptied. No output may
// be one of the run's inputs (the settings store and the files beside it, the recording it replays,
// the operator settings) or another output, by whatever spelling reaches it (a symlink, a hard link,
// "./x"): files that exist are compared by device and inode, the others by their normalised path.
// Each must then open for writing; a file made only for that check is removed again when the run is
// refused, so a refused run leaves every file as it was.
class OutputFiles {
  public:
    OutputFiles() = default;
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // `what` names the input in an error line ("the settings store").
    void AddInput(const std::string& what, const std::filesystem::path& path);
    // An option's file; an empty path (the option not given) is no file.
    void AddOutput(const std::string& option, const std::string& path);

    // False with one line saying which output names which file. Touches nothing.
    bool CheckNames(std::string& error) const;
    // Opens every output for writing without emptying it; false with one line when one cannot be.
    bool CheckWritable(std::string& error);
    // The run goes ahead: files made by the check stay for their writers.
    void Keep() { m_created.clear(); }

    static bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

  private:
    struct Named {
        std::string what;
        std::filesystem::path path;
    };
    // Files made by CheckWritable, removed again unless the run goes ahead.
    void RemoveCreated();

    std::vector<Named> m_inputs;
    std::vector<Named> m_outputs;
    std::vector<std::filesystem::path> m_created;
};

} // namespace kerbside
