/*
 * Gives each object its own folder, fills it through Write and deletes it in the destructor; the
 * process id and a counter keep the names apart.
 */
#pragma once
// A scratch folder of template files, removed again with the object.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class TempTemplates {
public:
    TempTemplates() {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("idle-templates-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    ~TempTemplates() {
        // With an error code remove_all reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the same folder when it goes.
    TempTemplates(const TempTemplates&) = delete;
    TempTemplates& operator=(const TempTemplates&) = delete;

    void Write(const std::string& name, const std::string& json) { std::ofstream(dir_ / (name + ".json")) << json; }
    std::string Folder() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

}  // namespace testing_support
