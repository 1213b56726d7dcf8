// The ways a user moves the selection of a focused list or combo: keys and the wheel, with a
// name for each to show in a failing case.
#pragma once

namespace SkinTest {

enum class Move {
    Down,
    Up,
    Home,
    End,
    WheelDown,
    WheelUp,
};

constexpr Move kAllMoves[] = {Move::Down, Move::Up, Move::Home, Move::End, Move::WheelDown, Move::WheelUp};

inline const char* MoveName(Move move)
{
    switch (move) {
    case Move::Down:
        return "Down";
    case Move::Up:
        return "Up";
    case Move::Home:
        return "Home";
    case Move::End:
        return "End";
    case Move::WheelDown:
        return "wheel down";
    case Move::WheelUp:
        return "wheel up";
    }
    return "";
}

}  // namespace SkinTest
