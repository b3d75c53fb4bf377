#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

TestGame::TestGame() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("idle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can be reused, so a folder left by an earlier run may bear this name.
    fs::remove_all(root_);
    content_ = root_ / "content";
    data_ = root_ / "data";
    fs::create_directories(data_);
    fs::copy(IDLE_TEST_CONTENT, content_, fs::copy_options::recursive);
    clock_ = std::make_shared<host::FixedClock>(host::DateTime::FromUtc(2026, 1, 1).value());
}

TestGame::~TestGame() {
    // The session ends before its folders are deleted.
    session_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void TestGame::UseFixture(const std::string& folder) {
    const fs::path from = fs::path(IDLE_TEST_FIXTURES) / folder;
    ASSERT_TRUE(fs::is_directory(from)) << from;
    fs::copy(from, content_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TestGame::Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
    fs::path p = content_ / file;
    nlohmann::json j;
    {
        // The block closes the input before the same file is opened for writing.
        std::ifstream in(p);
        ASSERT_TRUE(in) << p;
        j = nlohmann::json::parse(in);
    }
    change(j);
    std::ofstream(p) << j.dump(1);
}

bool TestGame::Load(uint64_t seed) {
    const std::vector<std::string> errors = LoadErrors(seed);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
    return errors.empty();
}

std::vector<std::string> TestGame::LoadErrors(uint64_t seed) {
    session_ = std::make_unique<app::GameSession>();
    app::SessionOptions o;
    o.contentDir = content_.string();
    o.dataDir = data_.string();
    o.seed = seed;
    o.clock = clock_;
    std::vector<std::string> errors;
    // Load judges success by an empty list, so a failure without a message needs one added.
    if (!session_->Load(o, errors) && errors.empty()) errors.push_back("the content failed without a message");
    return errors;
}

void TestGame::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) session_->Step(dt);
}

}  // namespace testing_support
