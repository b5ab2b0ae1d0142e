/*
 * Makes a uniquely named folder under the system's temporary path, lets a test write, read and
 * look for files in it by name, and deletes the whole tree in the destructor.
 */
#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quill::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quill-XXXXXX").string();
        // mkdtemp puts the generated name over the X's in the buffer itself, so it needs a
        // writable string.
        path_ = ::mkdtemp(pattern.data());
    }
    // Two owners would both remove the same folder.
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir()
    {
        std::error_code ec;
        // A folder without its owner's write permission cannot be emptied, so that is given back
        // first; the error codes keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }

    const std::filesystem::path &path() const { return path_; }
    // The folder as AppDir: with a trailing "/".
    std::string dir() const { return path_.string() + "/"; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

    void write(const std::string &name, const std::string &content) const
    {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }
    std::string read(const std::string &name) const
    {
        // A file that cannot be opened reads as an empty string; use exists() to tell it from an
        // empty file.
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace quill::test
