#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "net/property_set.hpp"
#include "sim/room_truth.hpp"

namespace {

// Random writes (new keys, changed piles, deletions, writes without a step, several writes of
// one step, now and then a reset to a restored room) against a model that copies the room at
// every step: every step still kept must come back as it was.
TEST(RoomTruth, EveryKeptStepComesBackAsItWas) {
    std::mt19937 random(7);
    const char* keys[] = {"Deck", "Board", "Hand0", "Hand1", "current", "named"};
    Net::PropertySet create{{"step", 0}, {"Deck", Net::Value::Strings{"0-1", "2-3"}}};
    Sim::RoomTruth truth(create, 2, std::nullopt);
    Net::PropertySet room = create;
    std::map<int, Net::PropertySet> atStep;  // the creation carries no write's step
    int step = 0;
    for (int write = 0; write < 2000; ++write) {
        Net::PropertySet props;
        const int changed = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < changed; ++k) {
            const std::string key = keys[random() % std::size(keys)];
            switch (random() % 4) {
                case 0:
                    props[key] = Net::Value();  // removes it
                    break;
                case 1:
                    props[key] = static_cast<int>(random() % 4);
                    break;
                default:
                    props[key] = Net::Value::Strings(random() % 5, std::to_string(write));
            }
        }
        const bool stepped = random() % 5 != 0;
        if (stepped && random() % 4 != 0)
            ++step;
        if (stepped)
            props["step"] = step;
        if (random() % 97 == 0 && !atStep.empty()) {
            // The server's room after a restart: one step back, one key gone.
            Net::PropertySet restored = atStep.rbegin()->second;
            restored.erase("Board");
            truth.Reset(restored);
            room = restored;
            const int back = Net::Value(restored.at("step")).AsInt();
            atStep.erase(atStep.upper_bound(back - 1), atStep.end());
            atStep[back] = restored;
            step = back;
            continue;
        }
        truth.Applied(0, props);
        Net::ApplyWrite(room, props);
        if (stepped)
            atStep[step] = room;
        ASSERT_EQ(truth.Properties(), room) << "write " << write;
        // The last steps kept, the latest ones and a few older ones.
        for (auto it = atStep.rbegin(); it != atStep.rend(); ++it) {
            const int distance = step - it->first;
            if (distance >= static_cast<int>(Sim::RoomTruth::StepsKept) / 2)
                break;
            if (distance > 3 && distance % 17 != 0)
                continue;
            const Net::PropertySet* kept = truth.AtStep(it->first);
            ASSERT_NE(kept, nullptr) << "step " << it->first << " at write " << write;
            EXPECT_EQ(*kept, it->second) << "step " << it->first << " at write " << write;
        }
    }
    EXPECT_EQ(truth.AtStep(step + 1), nullptr);
}

}  // namespace
