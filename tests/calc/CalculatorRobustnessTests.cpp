/*
 * Drives Calculator::Evaluate with generated texts and counts the outcomes in a Tally, whose Run
 * preloads the output with kUntouched so that a failed call that writes to it is caught. The texts
 * come from three sources: random runs of kPieces, a few random edits of each kSeeds expression,
 * and every ordered pair of pieces in three framings. A last case builds extreme nesting, lengths
 * and chains by hand and checks their values. Each random case creates its own mt19937, so the
 * cases do not share a sequence.
 */
#include <doctest/doctest.h>

#include "Calculator.h"

#include <random>
#include <string>
#include <vector>

// Evaluates many generated texts; none may crash or hang, and a failure must leave the
// caller's value untouched. A fixed seed keeps every run the same.

namespace {

// Preloaded into the output before each call; a failure that leaves any other value there counts
// in touchedOnFailure.
const double kUntouched = -98765.4321;

struct Tally
{
    int evaluated = 0;
    int succeeded = 0;
    int touchedOnFailure = 0;

    // Counts every call; a success is counted without looking at its value.
    void Run(const std::string& text)
    {
        double value = kUntouched;
        const bool ok = Calculator::Evaluate(text, value);
        ++evaluated;
        if (ok)
            ++succeeded;
        else if (value != kUntouched)
            ++touchedOnFailure;
    }
};

// Pieces the generator strings together: every operator, names right and wrong, number
// fragments, separators and characters the calculator does not know.
const std::vector<std::string> kPieces = {
    "+",
    "-",
    "*",
    "/",
    "^",
    "%",
    "(",
    ")",
    "0",
    "1",
    "7",
    "9",
    ".",
    "e",
    "E",
    "e+",
    "E-",
    "2.5",
    "1e308",
    "2147483648",
    "PI",
    "P",
    "pi",
    "sin",
    "cos",
    "tan",
    "arcsin",
    "arccos",
    "arctan",
    "lg",
    "ln",
    "log",
    "abs",
    "int",
    "sqrt",
    "rand",
    "sq",
    ",",
    " ",
    "\t",
    "=",
    "x",
    "#",
    "\xff",
    "\xe4\xb8\xad",
    std::string(1, '\0'),
    "0x",
    "-0",
};

const std::vector<std::string> kSeeds = {
    "1+2*3", "2^3^2",   "-2^2", "log(8,2)", "sqrt 16",      "PI*2",      "rand(1,6)",
    "10%3",  "(sin 2)", "2(3)", "1e3",      "abs(0*(0-1))", "int(-2.5)", "(0-2147483648)%(0-1)",
};

std::string RandomPieces(std::mt19937& random, size_t count)
{
    // The bounds are inclusive, so every piece, the last one too, can be picked.
    std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += kPieces[pick(random)];
    return text;
}

std::string Mutate(std::string text, std::mt19937& random)
{
    std::uniform_int_distribution<int> mutations(1, 4);
    for (int n = mutations(random); n > 0; --n) {
        // The position runs from 0 to the text's size, so an insert can go at the very end; on
        // empty text no number is drawn from the generator.
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 4) {
        case 0:  // insert a piece
            text.insert(at, RandomPieces(random, 1));
            break;
        case 1:  // delete one character
            // At the end position there is no character, so delete and replace do nothing there.
            if (at < text.size())
                text.erase(at, 1);
            break;
        case 2:  // replace one character with any byte
            if (at < text.size())
                text[at] = static_cast<char>(random() % 256);
            break;
        default:  // duplicate the tail
            // Appends a copy of the text from the position on; at the end position it adds
            // nothing.
            text += text.substr(at);
            break;
        }
    }
    return text;
}

}  // namespace

TEST_CASE("robustness: random texts of pieces")
{
    std::mt19937 random(20240611);
    // A length of 0 allows the empty text.
    std::uniform_int_distribution<size_t> length(0, 24);
    Tally tally;
    for (int i = 0; i < 4000; ++i)
        tally.Run(RandomPieces(random, length(random)));
    CHECK(tally.evaluated == 4000);
    CHECK(tally.touchedOnFailure == 0);
    // Makes sure the generator is not producing only texts that fail.
    CHECK(tally.succeeded > 0);
}

TEST_CASE("robustness: mutated valid expressions")
{
    std::mt19937 random(7);
    Tally tally;
    for (int round = 0; round < 200; ++round) {
        for (const std::string& seed : kSeeds)
            tally.Run(Mutate(seed, random));
    }
    CHECK(tally.touchedOnFailure == 0);
    CHECK(tally.succeeded > 0);
}

TEST_CASE("robustness: every piece next to every other")
{
    Tally tally;
    for (const std::string& a : kPieces) {
        for (const std::string& b : kPieces) {
            tally.Run(a + b);
            // The same pair placed between operands and inside parentheses around a digit.
            tally.Run("2" + a + b + "3");
            tally.Run("(" + a + "4" + b + ")");
        }
    }
    CHECK(tally.touchedOnFailure == 0);
}

TEST_CASE("robustness: deep nesting, long numbers and long chains")
{
    const size_t depth = 20000;
    double value = 0;
    CHECK(Calculator::Evaluate(std::string(depth, '(') + "1" + std::string(depth, ')'), value));
    CHECK(value == 1);
    // One close parenthesis short must fail.
    CHECK_FALSE(Calculator::Evaluate(std::string(depth, '(') + "1" + std::string(depth - 1, ')'), value));
    std::string signs;
    for (size_t i = 0; i < depth; ++i)
        signs += "-(";
    // 20000 pairs of "-(" nest a minus at each level.
    CHECK(Calculator::Evaluate(signs + "1" + std::string(depth, ')'), value));
    CHECK(value == 1);  // an even number of signs

    CHECK_FALSE(Calculator::Evaluate(std::string(5000, '9'), value));  // beyond the double range
    CHECK(Calculator::Evaluate("0." + std::string(5000, '3'), value));
    CHECK(Calculator::Evaluate(std::string(5000, '0') + "1", value));
    CHECK(value == 1);
    CHECK_FALSE(Calculator::Evaluate("1e" + std::string(500, '9'), value));
    // A dividend of 1 followed by 400 zeros is past the double range, so the remainder is refused.
    CHECK_FALSE(Calculator::Evaluate("1" + std::string(400, '0') + "%3", value));

    std::string sum = "1";
    for (int i = 1; i < 10000; ++i)
        sum += "+1";
    CHECK(Calculator::Evaluate(sum, value));
    CHECK(value == 10000);
    std::string tower = "2";
    for (int i = 0; i < 2000; ++i)
        tower += "^2";
    CHECK(Calculator::Evaluate(tower, value));  // overflows to an infinity, not a failure
    std::string functions;
    for (int i = 0; i < 5000; ++i)
        functions += "sqrt(";
    CHECK(Calculator::Evaluate(functions + "1" + std::string(5000, ')'), value));
    CHECK(value == 1);
}
