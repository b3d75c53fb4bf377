// The mix's dropped plays, told by clip at most once a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/audio/DroppedPlays.h"

namespace {

TEST(DroppedPlays, AreToldByClipAtMostOnceASecondAndNoneIsLost) {
    struct Step {
        double at;
        std::vector<std::string> drops;  // dropped at `at`, before the report is asked for
        std::string line;                // what the report says then
    };
    const Step steps[] = {
        {0.0, {}, ""},  // nothing dropped: nothing to say
        {0.5, {"zap"}, "Sound: 1 play dropped at the mix's caps: zap 1"},  // the first is told at once
        {0.6, {"zap", "zap", "hit"}, ""},
        {1.49, {"zap"}, ""},  // within the second of the last line
        {1.5, {}, "Sound: 4 plays dropped at the mix's caps: hit 1, zap 3"},
        {2.0, {"hit"}, ""},
        {2.5, {}, "Sound: 1 play dropped at the mix's caps: hit 1"},
        {9.0, {}, ""},  // all told: a quiet spell says nothing
    };
    host::DroppedPlays drops;
    for (const Step& step : steps) {
        for (const std::string& clip : step.drops) drops.Drop(clip);
        EXPECT_EQ(drops.Report(step.at), step.line) << "at " << step.at;
    }
    EXPECT_EQ(drops.Total(), 6u);
}

}  // namespace
