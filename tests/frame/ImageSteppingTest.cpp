#include "frame/ImageStepping.h"

#include <gtest/gtest.h>
#include <string>

// Items as letters: 'i' an image, 'f' a folder, 'x' another file.
namespace {
std::function<bool(int)> Images(const std::string& items) {
    return [items](int i) { return items.at(size_t(i)) == 'i'; };
}
} // namespace

TEST(ImageStepping, StepWrapsOnceAndSkipsNonImages) {
    struct Case {
        std::string items;
        int current;
        bool forward;
        int expected;
    } cases[] = {
        {"fiiii", 2, true, 3},  // plain step
        {"fiiii", 4, true, 1},  // from the last image to the first, over the folder
        {"fiiii", 1, false, 4}, // back from the first image wraps to the last item
        {"ffxii", 4, false, 3}, //
        {"iffxf", 4, false, 0}, // back over a run of folders and files reaches index 0
        {"ixxxi", 0, false, 4}, // back from index 0 goes to the last candidate
        {"fxfx", 1, true, -1},  // no candidate at all
        {"i", 0, true, 0},      // the only image finds itself after the wrap
        {"", 0, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepTarget(c.current, int(c.items.size()), c.forward, Images(c.items)),
                  c.expected)
            << c.items << " from " << c.current << (c.forward ? " forward" : " backward");
}

TEST(ImageStepping, FirstAndLastImage) {
    struct Case {
        std::string items;
        int first, last;
    } cases[] = {
        {"ffiixi", 2, 5},
        {"iffff", 0, 0},
        {"fxf", -1, -1},
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstTarget(int(c.items.size()), Images(c.items)), c.first) << c.items;
        EXPECT_EQ(LastTarget(int(c.items.size()), Images(c.items)), c.last) << c.items;
    }
}
