// Questions: the difficulty ladder, the equation types, the box values and the question launch.
#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/Shell.hpp"

namespace vimble {

void Challenge::INIT_EQUATION_SELECTOR() {
    GLB_STEP_DIFFI_GENERAL = 1;
}

void Challenge::CHALLENGE_LAUNCHER() {
    // A launch while the previous one still builds its boxes is dropped, and so is one due after the
    // challenge left play: it would build boxes under the out-of-stars or finish popup.
    if (GLB_NEW_QUESTION_LAUNCHED || !challengeInPlay()) return;
    GLB_NEW_QUESTION_LAUNCHED = true;
    GLB_ARRAY_SUFFLED_ANSWER.clear();
    GLB_GOOD_ANSWER_STR = "";
    CALCULATE_EQUATION_TYPE_RANGE();
    GLB_EQUATION_TYPE_USED = draw(GLB_EQUA_TYPE_MIN, GLB_EQUA_TYPE_MAX);
    CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(GLB_ITERATION_STEP_DIFFI_GEN);
    GLB_EQUATION_TO_SHOW = EQUATION_TYPE_CREATION(GLB_EQUATION_TYPE_USED);
    PROCESS_CONSTRUCT_WOOD_BOX_PLATE();
    DISPLAY_EQUATION_ON_BLACK_BOARD(*GLB_EQUATION_TO_SHOW);
    runtime().platform().record({{"type", "question"}, {"expression", *GLB_EQUATION_TO_SHOW}});
}

std::int32_t Challenge::draw(double min, double max) {
    return toInteger(shell().randomRange_inclusive(min, max));
}

void Challenge::CALCULATE_EQUATION_TYPE_RANGE() {
    const std::int32_t s = GLB_STEP_DIFFI_GENERAL, i = GLB_ITERATION_STEP_DIFFI_GEN;
    // From step 18 on the bounds of the last question stay.
    if (s <= 2) {
        GLB_EQUA_TYPE_MIN = 1;
        GLB_EQUA_TYPE_MAX = s;
    } else if (s <= 5) {
        GLB_EQUA_TYPE_MIN = 2;
        GLB_EQUA_TYPE_MAX = s - i;
    } else if (s <= 8) {
        GLB_EQUA_TYPE_MIN = 3;
        GLB_EQUA_TYPE_MAX = s - 2 * i;
    } else if (s <= 17) {
        GLB_EQUA_TYPE_MIN = 3;
        GLB_EQUA_TYPE_MAX = s - 3 * i;
    }
}

void Challenge::CALCULATE_VALUE_NUMBER_RANGE_FOR_EQUATION(std::int32_t iteration) {
    switch (iteration) {
        case 3:
            GLB_NUMBER_VALUE_MIN = 1, GLB_NUMBER_VALUE_MAX = 5;
            break;
        case 2:
            GLB_NUMBER_VALUE_MIN = 5, GLB_NUMBER_VALUE_MAX = 10;
            break;
        case 1:
            GLB_NUMBER_VALUE_MIN = 5, GLB_NUMBER_VALUE_MAX = 25;
            break;
        default:
            break;  // iteration 0 keeps the bounds of the question before
    }
}

std::string Challenge::EQUATION_TYPE_CREATION(std::int32_t type) {
    if (type > 9) type = draw(6, 9);
    const std::int32_t lo = GLB_NUMBER_VALUE_MIN, hi = GLB_NUMBER_VALUE_MAX;
    auto fromRange = [&] { return draw(lo, hi); };
    auto str = [](std::int32_t v) { return std::to_string(v); };
    std::string text;
    std::int32_t answer = 0;
    switch (type) {
        case 1: {
            std::int32_t a = fromRange(), b = fromRange();
            text = str(a) + " + " + str(b), answer = a + b;
            break;
        }
        case 2: {
            std::int32_t a = fromRange(), b = fromRange(), c = fromRange();
            text = str(a) + " + " + str(b) + " + " + str(c), answer = a + b + c;
            break;
        }
        case 3: {
            std::int32_t a = fromRange(), b = draw(lo, a);
            text = str(a) + " - " + str(b), answer = a - b;
            break;
        }
        case 4: {
            std::int32_t a = fromRange(), b = draw(lo, a), c = draw(lo, a - b);
            text = str(a) + " - " + str(b) + " - " + str(c), answer = a - b - c;
            break;
        }
        case 5: {
            std::int32_t a = fromRange();
            bool plus1 = draw(1, 2) == 1;
            std::int32_t b = plus1 ? fromRange() : draw(1, a - 1);
            std::int32_t t = plus1 ? a + b : a - b;
            bool plus2 = draw(1, 2) == 1;
            std::int32_t c = plus2 ? fromRange() : draw(1, t - 1);
            text = str(a) + (plus1 ? " + " : " - ") + str(b) + (plus2 ? " + " : " - ") + str(c);
            answer = plus2 ? t + c : t - c;
            break;
        }
        case 6: {
            std::int32_t a = fromRange(), b = fromRange();
            text = str(a) + " X " + str(b), answer = a * b;
            break;
        }
        case 7: {
            std::int32_t a = fromRange(), b = fromRange(), c = fromRange();
            text = str(a) + " + " + str(b) + " X " + str(c), answer = a + b * c;
            break;
        }
        case 8: {
            std::int32_t a = fromRange(), b = fromRange(), c = fromRange();
            text = str(a) + " - " + str(b) + " X " + str(c), answer = a - b * c;
            break;
        }
        default: {  // 9: an exact division
            std::int32_t a = fromRange(), b = fromRange();
            text = str(a * b) + " / " + str(a), answer = b;
            break;
        }
    }
    GLB_GOOD_ANSWER_STR = str(answer);
    GLB_ARRAY_SUFFLED_ANSWER.clear();
    for (char ch : *GLB_GOOD_ANSWER_STR) GLB_ARRAY_SUFFLED_ANSWER.emplace_back(1, ch);
    while (static_cast<std::int32_t>(GLB_ARRAY_SUFFLED_ANSWER.size()) < GLB_CONST_AMOUNT_BIG_WOODBOX)
        GLB_ARRAY_SUFFLED_ANSWER.push_back(str(draw(1, 9)));
    SHUFFLE_ARRAY(GLB_ARRAY_SUFFLED_ANSWER);
    return text;
}

void Challenge::SHUFFLE_ARRAY(std::vector<std::string>& list) {
    for (size_t k = list.size(); k-- > 0;) {
        auto j = static_cast<size_t>(runtime().random().next() * double(k + 1));
        std::swap(list[j], list[k]);
    }
}

void Challenge::DISPLAY_EQUATION_ON_BLACK_BOARD(const std::string& text) {
    if (auto* board = find<SPRITE_BOARD_style_v1>())
        board->partAs<TextField>("tf_equation_1_txt").setText(text);
}

}  // namespace vimble
