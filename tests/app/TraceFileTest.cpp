// The trace file: whole lines in the file, a failure said and given up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/common/TraceFile.h"

namespace {

namespace fs = std::filesystem;

TEST(TraceFile, WritesEveryLineAndRefusesWhatCannotBeWritten) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("idle-trace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "trace.jsonl").string();
    {
        std::ofstream(path) << "old contents\n";
        app::TraceFile trace;
        std::string error;
        ASSERT_TRUE(trace.Open(path, error)) << error;
        auto sink = trace.Sink();
        // The sink gets each line without its end; the trace adds the line break, as the reading
        // below shows.
        for (int i = 0; i < 5000; ++i) sink("{\"n\":" + std::to_string(i) + "}");  // more than one block
        EXPECT_TRUE(trace.Close()) << trace.Error();
    }
    std::ifstream in(path);
    std::string line;
    // n is both the number expected in the next line and the count of lines read, so a lost or
    // swapped line fails at its place.
    int n = 0;
    while (std::getline(in, line)) EXPECT_EQ(line, "{\"n\":" + std::to_string(n++) + "}");
    EXPECT_EQ(n, 5000) << "the old contents are gone and every line is there";

    app::TraceFile bad;
    std::string error;
    EXPECT_FALSE(bad.Open((dir / "missing" / "t.jsonl").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // This device opens normally and refuses every write for lack of space. The failure is
    // asserted at Close, which must report it even for two bytes that may have waited in a buffer.
    if (fs::exists("/dev/full")) {
        app::TraceFile full;
        ASSERT_TRUE(full.Open("/dev/full", error)) << error;
        full.Write("{}");
        EXPECT_FALSE(full.Close());
        EXPECT_NE(full.Error().find("/dev/full"), std::string::npos) << full.Error();
    }
    fs::remove_all(dir);
}

}  // namespace
