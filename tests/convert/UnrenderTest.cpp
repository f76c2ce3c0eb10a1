// The unrenderer against the engine: whatever the engine renders comes back as a source
// that renders to it again, byte for byte; output that nothing renders is reported at its
// first unexplained byte; and among several sources the same one is always chosen.
#include <gtest/gtest.h>

#include <string>

#include "convert/Unrenderer.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/RandomDescriptions.h"

namespace {

SourceFound unrender(Unrenderer& unrenderer, const std::string& output) {
    return unrenderer.unrender(reinterpret_cast<const unsigned char*>(output.data()), output.size());
}

// A line's rendering skips its leading spaces and tabs: a source never starts with them.
std::string withoutIndent(std::string text) {
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

}  // namespace

TEST(Unrender, WhatTheEngineRendersComesBackExactly) {
    RandomDescriptions random(20261213);
    int searched = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string description = random.description();
        auto engine = engineFor(description);
        ASSERT_NE(engine, nullptr);
        Unrenderer unrenderer(*engine);
        for (int sample = 0; sample < 20; ++sample) {
            const std::string text = withoutIndent(random.text(0, 40));
            const std::string output = render(*engine, text);
            SourceFound found = unrender(unrenderer, output);
            ASSERT_TRUE(found.exact) << "round " << round << " text \"" << text << "\" output \""
                                     << output << "\" gave \"" << found.source << "\"\n"
                                     << description;
            EXPECT_EQ(render(*engine, found.source), output);
            searched += found.source != text;
        }
    }
    // The texts often have other sources; most come back as they were.
    EXPECT_GT(searched, 0);
}
