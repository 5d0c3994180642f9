// The difficulty ladder, the equation types and the box values.
#include <gtest/gtest.h>

#include <sstream>

#include "GameHarness.hpp"
#include "backends/headless/HeadlessBackend.hpp"
#include "game/GAME_root.hpp"

namespace vimble {
namespace {

class Equations : public ::testing::Test {
protected:
    // Questions come only while a challenge is in play.
    Equations() { root.GLB_STEP_ACTION_PHASE = true; }
    testing::GameHarness game{{.seed = 7, .launch = false}};
    GAME_root& root = game.root();
};

TEST_F(Equations, TypeBoundsFollowTheLadder) {
    // {step, iteration, min, max}, straight from the ladder's table.
    const int table[][4] = {
        {1, 3, 1, 1}, {1, 0, 1, 1},  {2, 2, 1, 2},  {3, 3, 2, 0},  {3, 0, 2, 3},   {4, 1, 2, 3},
        {5, 0, 2, 5}, {6, 3, 3, 0},  {6, 1, 3, 4},  {7, 3, 3, 1},  {8, 0, 3, 8},   {9, 3, 3, 0},
        {9, 2, 3, 3}, {10, 3, 3, 1}, {12, 1, 3, 9}, {17, 3, 3, 8}, {17, 0, 3, 17},
    };
    for (const auto& row : table) {
        root.GLB_STEP_DIFFI_GENERAL = row[0];
        root.GLB_ITERATION_STEP_DIFFI_GEN = row[1];
        root.CALCULATE_EQUATION_TYPE_RANGE();
        EXPECT_EQ(root.GLB_EQUA_TYPE_MIN, row[2]) << "step " << row[0] << " iteration " << row[1];
        EXPECT_EQ(root.GLB_EQUA_TYPE_MAX, row[3]) << "step " << row[0] << " iteration " << row[1];
    }
    // From step 18 the bounds of the last question stay.
    root.GLB_STEP_DIFFI_GENERAL = 18;
    root.GLB_ITERATION_STEP_DIFFI_GEN = 3;
    root.CALCULATE_EQUATION_TYPE_RANGE();
    EXPECT_EQ(root.GLB_EQUA_TYPE_MIN, 3);
    EXPECT_EQ(root.GLB_EQUA_TYPE_MAX, 17);
}

TEST_F(Equations, OperandBoundsByIteration) {
    const int table[][3] = {{3, 1, 5}, {2, 5, 10}, {1, 5, 25}, {0, 5, 25}};
    for (const auto& row : table) {
        root.CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(row[0]);
        EXPECT_EQ(root.GLB_NUMBER_VALUE_MIN, row[1]) << "iteration " << row[0];
        EXPECT_EQ(root.GLB_NUMBER_VALUE_MAX, row[2]) << "iteration " << row[0];
    }
}

// Evaluates "a op b op c" with multiplication first, as a player would.
long evaluate(const std::string& text) {
    std::istringstream in(text);
    std::vector<long> terms;
    std::vector<char> ops;
    long v;
    in >> v;
    terms.push_back(v);
    std::string op;
    while (in >> op >> v) {
        if (op == "X") {
            terms.back() *= v;
        } else if (op == "/") {
            terms.back() /= v;
        } else {
            ops.push_back(op[0]);
            terms.push_back(v);
        }
    }
    long total = terms[0];
    for (size_t i = 0; i < ops.size(); ++i) total += ops[i] == '+' ? terms[i + 1] : -terms[i + 1];
    return total;
}

TEST_F(Equations, EveryAnswerIsTheExpressionsValueAndFitsTheBoxes) {
    // Every type at every operand range, many seeded draws each.
    for (int iteration : {3, 2, 1}) {
        for (int type = 1; type <= 17; ++type) {
            for (int n = 0; n < 300; ++n) {
                root.CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(iteration);
                std::string text = root.EQUATION_TYPE_CREATION(type);
                const std::string& answer = *root.GLB_GOOD_ANSWER_STR;
                ASSERT_EQ(std::to_string(evaluate(text)), answer) << text;
                ASSERT_LE(answer.size(), 4u) << text;
                ASSERT_EQ(root.GLB_ARRAY_SUFFLED_ANSWER.size(), 4u) << text;
                // The boxes hold the answer's characters plus fillers from 1 to 9.
                std::string pool;
                for (const std::string& box : root.GLB_ARRAY_SUFFLED_ANSWER) pool += box;
                std::string rest = pool;
                for (char ch : answer) {
                    auto at = rest.find(ch);
                    ASSERT_NE(at, std::string::npos) << text << " boxes " << pool;
                    rest.erase(at, 1);
                }
                for (char filler : rest)
                    ASSERT_TRUE(filler >= '1' && filler <= '9') << text << " boxes " << pool;
            }
        }
    }
}

TEST_F(Equations, KnownRanges) {
    struct Case {
        int type, iteration;
        long lowest, highest;
    };
    const Case cases[] = {
        {1, 3, 2, 10}, {4, 3, -1, 3}, {4, 2, -4, 0}, {4, 1, -4, 15}, {8, 2, -95, -15}, {5, 3, 0, 15},
    };
    for (const Case& c : cases) {
        long lo = 1 << 20, hi = -(1 << 20);
        for (int n = 0; n < 3000; ++n) {
            root.CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(c.iteration);
            root.EQUATION_TYPE_CREATION(c.type);
            long v = std::stol(*root.GLB_GOOD_ANSWER_STR);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        EXPECT_GE(lo, c.lowest) << "type " << c.type;
        EXPECT_LE(hi, c.highest) << "type " << c.type;
    }
}

TEST_F(Equations, FirstQuestionOfAChallengeIsAnAdditionOfSmallNumbers) {
    root.GLB_ITERATION_STEP_DIFFI_GEN = 3;
    root.INIT_EQUATION_SELECTOR();
    root.CHALLENGE_LAUNCHER();
    EXPECT_EQ(root.GLB_EQUATION_TYPE_USED, 1);
    long answer = std::stol(*root.GLB_GOOD_ANSWER_STR);
    EXPECT_GE(answer, 2);
    EXPECT_LE(answer, 10);
    EXPECT_NE(root.GLB_EQUATION_TO_SHOW->find(" + "), std::string::npos);
}

TEST_F(Equations, ASeedReproducesTheQuestions) {
    auto questions = [](std::uint64_t seed) {
        testing::GameHarness g({.seed = seed, .launch = false});
        GAME_root& r = g.root();
        r.GLB_STEP_ACTION_PHASE = true;
        std::vector<std::string> out;
        r.GLB_STEP_DIFFI_GENERAL = 12;
        r.GLB_ITERATION_STEP_DIFFI_GEN = 1;
        for (int i = 0; i < 20; ++i) {
            r.CHALLENGE_LAUNCHER();
            out.push_back(*r.GLB_EQUATION_TO_SHOW);
        }
        return out;
    };
    EXPECT_EQ(questions(42), questions(42));
    EXPECT_NE(questions(42), questions(43));
}

}  // namespace
}  // namespace vimble
