// The calculator's number scan against a stream's extraction of a double, the reading it
// must give bit for bit; long texts near the rounding edges against an exact reading; and the
// scan on threads that end.
#include <doctest/doctest.h>

#include <windows.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"

using namespace Calculator;

namespace {

struct Reading
{
    bool ok;
    uint64_t bits;
    size_t end;
};

uint64_t Bits(double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What a stream extracting a double from the rest of the text reads.
Reading StreamReading(const std::string& text, size_t position)
{
    std::istringstream stream(text.substr(position));
    double value = 0;
    stream >> value;
    if (stream.fail())
        return Reading{false, 0, position};
    const size_t end = stream.eof() ? text.size() : position + static_cast<size_t>(stream.tellg());
    return Reading{true, Bits(value), end};
}

Reading ScanReading(const std::string& text, size_t position)
{
    double value = 0;
    if (!ScanNumber(text, position, value))
        return Reading{false, 0, position};
    return Reading{true, Bits(value), position};
}

void CheckSameAsStream(const std::string& text)
{
    CAPTURE(text);
    const Reading expected = StreamReading(text, 0);
    const Reading actual = ScanReading(text, 0);
    CHECK(actual.ok == expected.ok);
    if (actual.ok && expected.ok) {
        CHECK(actual.bits == expected.bits);
        CHECK(actual.end == expected.end);
    }
}

// Deterministic digits for the generated cases.
class Digits
{
public:
    explicit Digits(uint32_t seed) : m_state(seed) {}
    uint32_t Next(uint32_t below)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % below;
    }
    std::string Run(size_t count)
    {
        std::string digits;
        for (size_t i = 0; i < count; ++i)
            digits += static_cast<char>('0' + Next(10));
        return digits;
    }

private:
    uint32_t m_state;
};

// m * 2^e written out exactly in decimal.
std::string Exact(uint64_t m, int e)
{
    std::vector<int> digits;  // lowest first
    for (; m != 0; m /= 10)
        digits.push_back(static_cast<int>(m % 10));
    const int factor = e >= 0 ? 2 : 5;
    for (int step = 0; step < std::abs(e); ++step) {
        int carry = 0;
        for (int& digit : digits) {
            digit = digit * factor + carry;
            carry = digit / 10;
            digit %= 10;
        }
        for (; carry != 0; carry /= 10)
            digits.push_back(carry % 10);
    }
    std::string text;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)
        text += static_cast<char>('0' + *digit);
    if (e >= 0)
        return text;
    const size_t places = static_cast<size_t>(-e);
    if (text.size() <= places)
        text.insert(0, places + 1 - text.size(), '0');
    text.insert(text.size() - places, ".");
    return text;
}

// A little below an exact midpoint: a fraction's last digit (always 5) made 4 and followed by
// nines, or a whole number made one less and followed by a point and a thousand nines.
std::string JustBelow(std::string midpoint)
{
    if (midpoint.find('.') != std::string::npos) {
        midpoint.back() = '4';
        return midpoint + std::string(200, '9');
    }
    size_t at = midpoint.size();
    while (midpoint[--at] == '0')
        midpoint[at] = '9';
    --midpoint[at];
    return midpoint + "." + std::string(1000, '9');
}

}  // namespace

TEST_CASE("ScanNumber reads every number bit for bit as a stream's extraction does")
{
    // 1 + 2^-53, exactly halfway between 1 and the next double.
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    const std::string cases[] = {
        // Long mantissas, and halfway cases decided by a digit far behind.
        "9007199254740993",
        "9007199254740993.000000000000000000000000000001",
        "9007199254740992.999999999999999999999999999999",
        halfway,
        halfway + std::string(900, '0'),
        halfway + std::string(900, '0') + "1",
        halfway + std::string(900, '0') + "1e0",
        "0." + std::string(2000, '9'),
        std::string(400, '9') + "." + std::string(400, '9'),
        "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899",
        "123456789012345678901234567890123456789012345678901234567890e-40",
        // Subnormals and underflow.
        "1e-320",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "1e-400",
        "0." + std::string(330, '0') + "1",
        "0." + std::string(319, '0') + "1",
        // Overflow, and the largest doubles below it.
        "1e309",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "179769313486231580793728971405301e276",
        std::string(310, '1'),
        std::string(308, '1'),
        // Many digits, leading and trailing zeros.
        std::string(600, '0') + "1",
        std::string(600, '0') + "1.5",
        "1" + std::string(308, '0'),
        "1" + std::string(309, '0'),
        "1" + std::string(300, '0') + "e-300",
        "0.0",
        "000",
        "0e999999999999999999999",
        "0." + std::string(5000, '0'),
        "1" + std::string(5000, '0') + "e-5000",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "12345678901234567890",
        "1234567890123456",
        "123456789012345",
        // Points and exponents at their edges, and what follows a number.
        "1.",
        "1.e5",
        "1.5.5",
        "1e",
        "1E+",
        "1e-",
        "5e-0",
        "2.5e-1-1",
        "1e3e",
        "1E2E3",
        "0x1p3",
        "1.5x",
        "7inf",
        "3nan",
        "8,5",
        "9 9",
        "1e+308*10",
    };
    for (const std::string& text : cases)
        CheckSameAsStream(text);

    // Generated: digits around a point, exponents across the whole range and beyond.
    Digits digits(33);
    for (int i = 0; i < 20000; ++i) {
        std::string text = std::string(1, static_cast<char>('0' + digits.Next(10))) + digits.Run(digits.Next(24));
        if (digits.Next(3) != 0)
            text += "." + digits.Run(digits.Next(24));
        if (digits.Next(3) != 0) {
            text += digits.Next(2) ? "e" : "E";
            const uint32_t sign = digits.Next(3);
            text += sign == 0 ? "" : sign == 1 ? "+" : "-";
            text += std::to_string(digits.Next(700));
        }
        CheckSameAsStream(text);
    }
}

TEST_CASE("ScanNumber reads long texts near the rounding edges as an exact reading does")
{
    // Expected values from Python's float() on the same texts (correctly rounded for any
    // length); "overflow" where it gives infinity, which the calculator refuses.
    const std::string top = Exact((uint64_t(1) << 54) - 1, 970);  // midway between the largest double and 2^1024
    const std::string sticky = std::string(100, '0') + "1";       // puts a digit past the 800th significant one
    const std::string threeHalves = Exact(3, -1075);              // midway between the two smallest subnormals
    const uint64_t kOverflow = ~uint64_t(0);
    struct Row
    {
        std::string text;
        uint64_t bits;
    };
    const Row rows[] = {
        // The top of the range: the largest double, the midpoint above it and just below it.
        {JustBelow(top), 0x7FEFFFFFFFFFFFFF},
        {top, kOverflow},
        {top + "." + std::string(900, '0') + "1", kOverflow},
        {Exact((uint64_t(1) << 53) - 1, 971), 0x7FEFFFFFFFFFFFFF},
        // The bottom: midpoints between subnormals tie to the even one, a digit past the 800th
        // or nines below decide them.
        {threeHalves, 0x0000000000000002},
        {threeHalves.substr(threeHalves.find_first_not_of("0.")) + "e-1075", 0x0000000000000002},
        {Exact(1, -1075), 0x0000000000000000},
        {Exact(1, -1075) + sticky, 0x0000000000000001},
        {JustBelow(Exact(1, -1075)), 0x0000000000000000},
        {Exact(5, -1075), 0x0000000000000002},
        {Exact(5, -1075) + sticky, 0x0000000000000003},
        {Exact(1, -1074), 0x0000000000000001},
        {Exact((uint64_t(1) << 53) - 1, -1075), 0x0010000000000000},
        {JustBelow(Exact((uint64_t(1) << 53) - 1, -1075)), 0x000FFFFFFFFFFFFF},
        // Ties at 17 and more digits, and one decided by a digit past the 800th.
        {"18014398509481986", 0x4350000000000000},
        {"18014398509481990", 0x4350000000000002},
        {"18014398509481986." + std::string(800, '0') + "1", 0x4350000000000001},
        {"18446744073709553664", 0x43F0000000000000},
        {"18446744073709557760", 0x43F0000000000002},
        {Exact((uint64_t(1) << 53) + 1, -53), 0x3FF0000000000000},
        {Exact((uint64_t(1) << 53) + 3, -53), 0x3FF0000000000002},
        // Exponents that cancel the text's length, and exponents of thousands of digits.
        {"0." + std::string(20000, '0') + "1e20000", 0x3FB999999999999A},
        {"1" + std::string(20000, '0') + "e-20000", 0x3FF0000000000000},
        {"1.5e" + std::string(5000, '0') + "3", 0x4097700000000000},
        {"25e-" + std::string(5000, '0') + "1", 0x4004000000000000},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        const Reading actual = ScanReading(row.text, 0);
        if (row.bits == kOverflow) {
            CHECK_FALSE(actual.ok);
            continue;
        }
        CHECK(actual.ok);
        CHECK(actual.bits == row.bits);
        CHECK(actual.end == row.text.size());
    }
}

TEST_CASE("ScanNumber reads a point as a point whatever the C locale")
{
    const std::string saved = setlocale(LC_ALL, nullptr);
    double value = 0;
    size_t position = 0;
    REQUIRE(setlocale(LC_ALL, "German") != nullptr);
    REQUIRE(std::string(localeconv()->decimal_point) == ",");
    const bool ok = ScanNumber("2.5e1", position, value);
    setlocale(LC_ALL, saved.c_str());
    CHECK(ok);
    CHECK(value == 25);
    CHECK(position == 5);
}

TEST_CASE("threads that evaluated end cleanly, and the process exits after them")
{
    std::string command = "\"" LUMORO_CALC_THREAD_EXIT_PROBE "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    CHECK(waited == WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CHECK(code == 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
