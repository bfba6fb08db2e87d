#pragma once
// A folder of a test's own in the system's temporary folder, removed with all it holds when
// the test ends. Its helpers take paths of any length, so a test can go deeper than Windows'
// old limit of 260 characters, and none of them goes through the code under test.

#include <string>
#include <string_view>
#include <vector>

class CTempFolder {
public:
    explicit CTempFolder(std::string_view tag);
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // UTF-8, absolute.
    const std::string& Path() const { return m_path; }
    // name inside the folder; name may hold separators.
    std::string File(std::string_view name) const;

    // The system's separator between folder and name.
    static const char kSeparator;
    // Creates path and any folders on its way; false when one cannot be made.
    static bool MakeFolders(const std::string& path);
    // Writes bytes to path directly, creating or truncating it.
    static bool WriteBytes(const std::string& path, std::string_view bytes);
    // The names in folder, sorted; hidden ones too.
    static std::vector<std::string> Names(const std::string& folder);

private:
    std::string m_path;
};
